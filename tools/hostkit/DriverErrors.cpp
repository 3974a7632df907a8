#include "tools/hostkit/DriverErrors.h"

#include "host/HostLibrary.h"

namespace tarvo::hostkit {

std::string DescribeDriverError(platform::SystemError error) {
  if (error == 0) return "";
  if (error == kPaperListChangedError)
    return "another program changed the paper list since it was read; nothing was written";
  return platform::SystemErrorText(error);
}

std::string ReasonSuffix(platform::SystemError error) {
  std::string text = DescribeDriverError(error);
  return text.empty() ? "" : ": " + text;
}

}  // namespace tarvo::hostkit
