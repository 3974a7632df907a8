/*
 * Ends a driver object's life: the destructor runs first, then bit 0 of the flags decides whether
 * its memory is freed.
 */
#include "driver/entries/ModuleDriver.h"

#include <new>

#include "driver/Guarded.h"

namespace tarvo {

void* ModuleDriver::Destroy(uint32_t flags) noexcept {
  void* const address = this;
  Guarded([&] {
    this->~ModuleDriver();
    if ((flags & 1) != 0) ::operator delete(address);
  });
  return address;
}

}  // namespace tarvo
