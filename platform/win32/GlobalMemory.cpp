// Movable global memory through the system's own GlobalAlloc family, so that
// a settings block handed to or taken from the host is a real HGLOBAL.
#include "platform/GlobalMemory.h"

#include <windows.h>

#include "platform/FaultSeams.h"

// The API is called with :: throughout: platform::GlobalLock is our lock guard.

namespace tarvo::platform {
namespace {

HGLOBAL Native(GlobalHandle handle) { return static_cast<HGLOBAL>(handle); }

// GlobalFlags answers GMEM_INVALID_HANDLE for handles that are not (or no
// longer) blocks of this process, without touching their memory.
bool IsValid(GlobalHandle handle) {
  return handle != nullptr && ::GlobalFlags(Native(handle)) != GMEM_INVALID_HANDLE;
}

}  // namespace

GlobalHandle GlobalAllocate(size_t bytes) {
  if (AllocationFaults().Trip(bytes)) return nullptr;
  return ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
}

void* GlobalLockBlock(GlobalHandle handle) {
  if (!IsValid(handle)) return nullptr;
  return ::GlobalLock(Native(handle));
}

bool GlobalUnlockBlock(GlobalHandle handle) {
  // GlobalUnlock's result mixes "now unlocked" with "was not locked"; the
  // lock count tells them apart beforehand.
  if (GlobalLockCount(handle) == 0) return false;
  ::GlobalUnlock(Native(handle));
  return true;
}

bool GlobalFreeBlock(GlobalHandle handle) {
  if (!IsValid(handle)) return false;
  return ::GlobalFree(Native(handle)) == nullptr;
}

size_t GlobalBlockSize(GlobalHandle handle) {
  return IsValid(handle) ? ::GlobalSize(Native(handle)) : 0;
}

int GlobalLockCount(GlobalHandle handle) {
  if (!IsValid(handle)) return 0;
  return static_cast<int>(::GlobalFlags(Native(handle)) & GMEM_LOCKCOUNT);
}

}  // namespace tarvo::platform
