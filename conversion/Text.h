#pragma once
// Text output: one text record per call, the font coming with the call.
#include <cstdint>

#include "driver/Coordinates.h"
#include "driver/JobDrawing.h"

namespace tarvo::conversion {

/// The text callback: font is a LOGFONTA, text has count UTF-16 units.
/// Sizes are device units like the origin. A text the code page conversion
/// cannot take gives no record.
void DrawText(const DeviceMapping& map, JobDrawing& job, const void* font, int32_t x, int32_t y,
              const char16_t* text, int32_t count);

/// The record's angle in degrees from lfOrientation (tenths of a degree),
/// scaled by the single-precision 0.1 widened to double.
double TextAngle(int32_t orientation);

/// The text's length along its baseline in device units: lfWidth × n (a
/// 32-bit product) when lfWidth is set, lfHeight × n × 0.8 otherwise.
double TextLength(int32_t height, int32_t width, int32_t count);

}  // namespace tarvo::conversion
