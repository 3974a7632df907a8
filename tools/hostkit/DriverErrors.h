#pragma once
// What the host tells the user when a driver entry answers 0: the reason the
// driver left as the thread's last error, in words.
#include <cstdint>
#include <string>

#include "host/PlotCalls.h"
#include "platform/Files.h"

namespace tarvo::hostkit {

/// "No space left on device"; "" when the driver gave no reason.
std::string DescribeDriverError(platform::SystemError error);

/// ": REASON" for appending to a message, or "" without a reason.
std::string ReasonSuffix(platform::SystemError error);

/// Throws CallFailed with the driver's reason when a drawing call answered 0.
int32_t CheckDrawingCall(int32_t result);

}  // namespace tarvo::hostkit
