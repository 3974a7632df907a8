#pragma once
// Test seam of the host library's heap: lets a test refuse chosen HT_Malloc
// calls, as a host whose heap runs out would, to show that the driver copes
// with a null block. Nothing in the system installs a hook; without one
// HT_Malloc never returns null.
#include <cstddef>

#include "host/HostLibrary.h"

extern "C" {

/// Called before each HT_Malloc with its size; nonzero makes it return null.
typedef int (*TarvoHeapFaultHook)(size_t bytes);

/// Installs the hook for the whole process; null removes it.
HDI_API void TarvoSetHeapFaultHook(TarvoHeapFaultHook hook);

}  // extern "C"

namespace tarvo::hostlib {

/// True when the installed hook refuses this allocation.
bool HeapAllocationRefused(size_t bytes);

}  // namespace tarvo::hostlib
