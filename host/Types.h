#pragma once
// Basic types that cross the boundary between the host and the driver.
#include <cstdint>

namespace tarvo {

/// A window of the host (HWND on Windows); only passed along.
using WindowHandle = void*;
/// A movable global memory block (HGLOBAL on Windows).
using GlobalHandle = void*;

/// The 16-byte interface identifier (GUID layout).
struct InterfaceId {
  uint32_t data1;
  uint16_t data2;
  uint16_t data3;
  uint8_t data4[8];
};
static_assert(sizeof(InterfaceId) == 16);

/// A point in device units as the host sends it.
struct DevicePoint {
  int32_t x;
  int32_t y;
};
static_assert(sizeof(DevicePoint) == 8);

}  // namespace tarvo
