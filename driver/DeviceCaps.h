#pragma once
// The device-capability query of the callback table: printer capability
// indexes answered from the settings block.
#include <cstdint>

#include "driver/DriverSettings.h"

namespace tarvo {

class PlotDriver;

/// Capability indexes the driver itself relies on.
inline constexpr int32_t kCapPhysicalHeight = 111;
/// Indexes above this one answer 0.
inline constexpr uint32_t kLastCapabilityIndex = 175;

/// The value of a capability index for the settings as they stand (no
/// refresh). 32-bit arithmetic that wraps, divisions truncating toward zero.
int32_t CapabilityValue(const DriverSettings& settings, uint32_t index);

/// The query as the host makes it: refreshes the paper geometry of the
/// driver's settings from the paper list, then answers.
int32_t DeviceCapability(PlotDriver& driver, int32_t index);

}  // namespace tarvo
