/*
 * Holds one atomic, process-wide hook that decides which allocation sizes are refused.
 */
#include "platform/FaultInjection.h"

#include <atomic>

namespace tarvo::platform {
namespace {

std::atomic<AllocationFaultHook> faultHook{nullptr};

}  // namespace

void SetAllocationFaultHook(AllocationFaultHook hook) { faultHook.store(hook); }

bool AllocationRefused(size_t bytes) {
  // Read once, so that clearing the hook meanwhile cannot make the call go through null.
  AllocationFaultHook hook = faultHook.load(std::memory_order_relaxed);
  return hook != nullptr && hook(bytes);
}

}  // namespace tarvo::platform
