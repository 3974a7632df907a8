/*
 * Turns one text call into one CDataMoji record in the job's drawing. Size, orientation and face
 * come from the raw font bytes. The device map converts origin and lengths, and the angle then
 * fixes where the baseline ends. Without a font or a document nothing is appended.
 */
#include "conversion/Text.h"

#include <cmath>
#include <cstring>
#include <numbers>
#include <string>

#include "conversion/Append.h"
#include "host/HostRecords.h"
#include "host/PlotContext.h"
#include "host/Saturate.h"
#include "jww/Records.h"
#include "platform/CodePage.h"

namespace tarvo::conversion {
// An orientation of 900 gives about 90.0000013, not exactly 90, because the factor is the widened
// float.
double TextAngle(int32_t orientation) { return orientation * static_cast<double>(0.1f); }

double TextLength(int32_t height, int32_t width, int32_t count) {
  // With width 40 and 5 units the length is 200; with width 0 and height 100 it is 100 * 5 * 0.8 =
  // 400.
  if (width != 0) return static_cast<double>(WrapMul(width, count));
  return static_cast<double>(WrapMul(height, count)) * 0.8;
}

void DrawText(const DeviceMapping& map, JobDrawing& job, const void* font, int32_t x, int32_t y,
              const char16_t* text, int32_t count) {
  if (font == nullptr || !HasDocument(job)) return;
  // n counts units after an embedded zero too, so the baseline can cover more than the converted
  // text.
  const int32_t n = text != nullptr && count > 0 ? count : 0;

  // The units, terminated; the conversion stops at the first zero unit.
  job.textScratch.assign(text != nullptr ? text : u"", static_cast<size_t>(n));
  std::string converted;
  if (!platform::WideToAnsi(job.textScratch.c_str(), converted)) return;

  const auto* bytes = static_cast<const unsigned char*>(font);
  const int32_t height = ReadInt32At(bytes, kLogFontHeightOffset);
  const int32_t width = ReadInt32At(bytes, kLogFontWidthOffset);
  const int32_t orientation = ReadInt32At(bytes, kLogFontOrientationOffset);
  const char* face = reinterpret_cast<const char*>(bytes + kLogFontFaceNameOffset);

  const DrawingPoint start = map(x, y);
  const double angle = TextAngle(orientation);
  const double length = map.Length(TextLength(height, width, n));
  const double radians = angle * std::numbers::pi / 180;
  const double endX = start.x + length * std::cos(radians);
  const double endY = start.y + length * std::sin(radians);

  AppendRecord(
      job, jww::CDataMoji(job.attributes, start.x, start.y, endX, endY, 0, 0.0, map.Length(height),
                          0.0, angle, std::string(face, strnlen(face, kLogFontFaceNameBytes - 1)),
                          std::move(converted)));
}

}  // namespace tarvo::conversion
