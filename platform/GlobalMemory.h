#pragma once
// Movable global memory blocks (GlobalAlloc/GlobalLock/GlobalUnlock/GlobalFree).
#include <cstddef>

#include "host/Types.h"
#include "platform/Export.h"

namespace tarvo::platform {

/// A movable block of the given size, zero-filled; null when it cannot be had.
TARVO_PLATFORM_API GlobalHandle GlobalAllocate(size_t bytes);
/// The block's memory, counting one lock; null for a handle that was never
/// allocated or has been freed.
TARVO_PLATFORM_API void* GlobalLockBlock(GlobalHandle handle);
/// Releases one lock; false when the handle is not locked or not valid.
TARVO_PLATFORM_API bool GlobalUnlockBlock(GlobalHandle handle);
/// Frees the block; false for an invalid handle. The handle never becomes
/// valid again.
TARVO_PLATFORM_API bool GlobalFreeBlock(GlobalHandle handle);
/// The block's size in bytes, 0 for an invalid handle.
TARVO_PLATFORM_API size_t GlobalBlockSize(GlobalHandle handle);
/// The current lock count, 0 for an invalid handle.
TARVO_PLATFORM_API int GlobalLockCount(GlobalHandle handle);

/// Locks a handle for the lifetime of the object.
class GlobalLock {
 public:
  explicit GlobalLock(GlobalHandle handle) : handle_(handle), data_(GlobalLockBlock(handle)) {}
  ~GlobalLock() {
    if (data_ != nullptr) GlobalUnlockBlock(handle_);
  }
  GlobalLock(const GlobalLock&) = delete;
  GlobalLock& operator=(const GlobalLock&) = delete;

  void* data() const { return data_; }
  explicit operator bool() const { return data_ != nullptr; }

 private:
  GlobalHandle handle_;
  void* data_;
};

}  // namespace tarvo::platform
