/*
 * Puts a driver's error number into words. DescribeDriverError handles the driver's own codes
 * first and leaves the rest to the system's text; ReasonSuffix and CheckDrawingCall build on it,
 * one for messages and one for exceptions.
 */
#include "tools/hostkit/DriverErrors.h"

#include "host/DocumentLimits.h"
#include "host/HostLibrary.h"

namespace tarvo::hostkit {

std::string DescribeDriverError(platform::SystemError error) {
  if (error == 0) return "";
  // The driver reads its limits from this process's environment, as we do.
  const DocumentLimits limits = DocumentLimitsFromEnvironment();
  if (error == kEntityLimitError)
    return "the drawing passes the driver's limit of " + std::to_string(limits.entities) +
           " entities (" + kMaxEntitiesVariable + " sets it)";
  // The limit is held in bytes but shown in whole MiB: 268435456 reads as 256.
  if (error == kEntityMemoryLimitError)
    return "the drawing's entities pass the driver's limit of " +
           std::to_string(limits.bytes / (1024 * 1024)) + " MiB (" + kMaxEntityMegabytesVariable +
           " sets it)";
  if (error == kPaperListChangedError)
    return "another program changed the paper list since it was read; nothing was written";
  return platform::SystemErrorText(error);
}

std::string ReasonSuffix(platform::SystemError error) {
  std::string text = DescribeDriverError(error);
  return text.empty() ? "" : ": " + text;
}

// Call this straight after the drawing call, since another call could replace the thread's last
// error.
int32_t CheckDrawingCall(int32_t result) {
  if (result != 0) return result;
  std::string reason = DescribeDriverError(platform::LastError());
  throw CallFailed(reason.empty() ? "the driver refused the call" : reason);
}

}  // namespace tarvo::hostkit
