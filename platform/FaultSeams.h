#pragma once
// The platform stand-ins' fault seam (see host/FaultSeam.h): a test refuses
// chosen allocations of global memory blocks, to show that every caller
// copes with a refusal.
#include <cstddef>

#include "host/FaultSeam.h"
#include "platform/Export.h"

namespace tarvo::platform {

/// Asked with the size before each global memory allocation; a trip makes
/// the allocation fail as an exhausted system's would.
TARVO_PLATFORM_API FaultSeam<size_t>& AllocationFaults();

}  // namespace tarvo::platform
