#pragma once
// What the host tells the user when a driver entry answers 0: the reason the
// driver left as the thread's last error, in words.
#include <string>

#include "platform/Files.h"

namespace tarvo::hostkit {

/// "No space left on device"; "" when the driver gave no reason.
std::string DescribeDriverError(platform::SystemError error);

/// ": REASON" for appending to a message, or "" without a reason.
std::string ReasonSuffix(platform::SystemError error);

}  // namespace tarvo::hostkit
