#include "tools/hostkit/DriverErrors.h"

namespace tarvo::hostkit {

std::string DescribeDriverError(platform::SystemError error) {
  if (error == 0) return "";
  return platform::SystemErrorText(error);
}

std::string ReasonSuffix(platform::SystemError error) {
  std::string text = DescribeDriverError(error);
  return text.empty() ? "" : ": " + text;
}

}  // namespace tarvo::hostkit
