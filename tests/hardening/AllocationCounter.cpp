/*
 * Replaces the program's operator new and delete so that allocations can be counted and a chosen
 * one refused. Allocate and SeamHook both go through CountOne, so operator new, global memory
 * blocks and the host library's heap share one numbering. Arm starts that numbering afresh, and
 * its results stay readable after Disarm. The live count runs whether armed or not, and covers
 * operator new blocks only.
 */
#include "tests/hardening/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "hostlib/FaultSeams.h"
#include "platform/FaultSeams.h"

namespace tarvo::hardening {
namespace {

std::atomic<bool> armed{false};
std::atomic<int64_t> counted{0};
std::atomic<int64_t> failAt{0};
std::atomic<bool> refused{false};
std::atomic<int64_t> live{0};

bool CountOne() {
  if (!armed.load(std::memory_order_relaxed)) return false;
  const int64_t n = counted.fetch_add(1) + 1;
  // Numbers start at 1, so a failAt of 0 never matches; with 3, the third allocation is refused
  // and the fourth succeeds.
  if (n != failAt.load()) return false;
  refused.store(true);
  return true;
}

bool SeamHook(size_t) { return CountOne(); }

void* Allocate(size_t bytes) {
  if (CountOne()) return nullptr;
  // malloc(0) may return null, which would look like a refusal.
  void* block = std::malloc(bytes != 0 ? bytes : 1);
  if (block != nullptr) live.fetch_add(1, std::memory_order_relaxed);
  return block;
}

void Release(void* block) {
  // Deleting null is legal and must not lower the live count.
  if (block == nullptr) return;
  live.fetch_sub(1, std::memory_order_relaxed);
  std::free(block);
}

}  // namespace

void AllocationCounter::Arm(int64_t k) {
  platform::AllocationFaults().Arm(&SeamHook);
  hostlib::HeapFaults().Arm(&SeamHook);
  counted = 0;
  refused = false;
  failAt = k;
  // Set last, so nothing is counted against the old values.
  armed = true;
}

void AllocationCounter::Disarm() { armed = false; }
int64_t AllocationCounter::Counted() { return counted.load(); }
bool AllocationCounter::Refused() { return refused.load(); }
int64_t AllocationCounter::Live() { return live.load(); }

}  // namespace tarvo::hardening

// The replaced allocation functions of the program (they serve the loaded
// driver module and host library too).
void* operator new(size_t bytes) {
  void* block = tarvo::hardening::Allocate(bytes);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}
void* operator new[](size_t bytes) { return operator new(bytes); }
void* operator new(size_t bytes, const std::nothrow_t&) noexcept {
  return tarvo::hardening::Allocate(bytes);
}
void* operator new[](size_t bytes, const std::nothrow_t&) noexcept {
  return tarvo::hardening::Allocate(bytes);
}
void operator delete(void* block) noexcept { tarvo::hardening::Release(block); }
void operator delete[](void* block) noexcept { tarvo::hardening::Release(block); }
void operator delete(void* block, size_t) noexcept { tarvo::hardening::Release(block); }
void operator delete[](void* block, size_t) noexcept { tarvo::hardening::Release(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept {
  tarvo::hardening::Release(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
  tarvo::hardening::Release(block);
}
