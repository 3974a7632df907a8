/*
 * Keeps one process-wide hook in an atomic pointer and asks it about each size passed in.
 */
#include "hostlib/HeapFaults.h"

#include <atomic>

namespace tarvo::hostlib {
namespace {

std::atomic<TarvoHeapFaultHook> heapHook{nullptr};

}  // namespace

bool HeapAllocationRefused(size_t bytes) {
  // Loaded once, so a concurrent removal cannot null the pointer between test and call.
  TarvoHeapFaultHook hook = heapHook.load(std::memory_order_relaxed);
  return hook != nullptr && hook(bytes) != 0;
}

}  // namespace tarvo::hostlib

extern "C" HDI_API void TarvoSetHeapFaultHook(TarvoHeapFaultHook hook) {
  tarvo::hostlib::heapHook.store(hook);
}
