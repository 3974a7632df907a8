#pragma once
// Test seam: lets a test refuse chosen allocations of the platform stand-ins
// (global memory blocks), to show that every caller copes with a refusal.
// Nothing in the system installs a hook; without one every allocation runs
// straight through.
#include <cstddef>

#include "platform/Export.h"

namespace tarvo::platform {

/// Called before each allocation with its size; true refuses it.
using AllocationFaultHook = bool (*)(size_t bytes);

/// Installs the hook for the whole process; null removes it.
TARVO_PLATFORM_API void SetAllocationFaultHook(AllocationFaultHook hook);

/// True when the installed hook refuses an allocation of this size.
TARVO_PLATFORM_API bool AllocationRefused(size_t bytes);

}  // namespace tarvo::platform
