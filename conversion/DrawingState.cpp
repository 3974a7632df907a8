#include "conversion/DrawingState.h"

#include <cstring>

#include "driver/DriverSettings.h"
#include "host/HostRecords.h"
#include "host/PlotContext.h"
#include "jww/PenPalette.h"

namespace tarvo::conversion {
namespace {

int Distance(int a, int b) { return a > b ? a - b : b - a; }

}  // namespace

uint16_t NearestPaletteIndex(uint32_t colour) {
  const int red = static_cast<int>(colour & 0xFF);
  const int green = static_cast<int>((colour >> 8) & 0xFF);
  const int blue = static_cast<int>((colour >> 16) & 0xFF);
  int bestDistance = 768;
  uint16_t bestIndex = 6;
  for (uint16_t i = 0; i < 255; ++i) {
    const auto& entry = jww::kPenPalette[i];
    const int d =
        Distance(entry.red, red) + Distance(entry.green, green) + Distance(entry.blue, blue);
    if (d == 0) return i;
    if (d <= bestDistance) {
      bestDistance = d;
      bestIndex = i;
    }
  }
  return bestIndex;
}

uint16_t PenColourNumber(uint32_t colour) {
  if (colour == 0) return 108;
  return static_cast<uint16_t>(102 + NearestPaletteIndex(colour));
}

uint16_t PenWidthFromHost(uint32_t width, int32_t resolution) {
  if (resolution <= 0) resolution = kDefaultResolution;
  // At most 2^32 × 25.4 before the division: the truncated value always fits
  // 64 bits, where a 32-bit conversion would be undefined for huge widths.
  const double millimetres = static_cast<double>(width) * 25.4 / resolution;
  return static_cast<uint16_t>(static_cast<uint64_t>(millimetres) & 0xFFFF);
}

void SelectPen(const DeviceMapping& map, JobDrawing& job, BracketCopies saved, const void* pen) {
  // A local copy first: the pen may be the driver's own saved pen, selected
  // again when a bracket closes.
  unsigned char bytes[kPenBytes];
  std::memcpy(bytes, pen, sizeof bytes);
  if (job.bracketOpen) {
    std::memcpy(saved.pen, bytes, sizeof bytes);
    job.penSaved = true;
  }
  const uint32_t colour = ReadUint32At(bytes, kPenColourOffset);
  job.currentColour = colour;
  job.attributes.penColour = PenColourNumber(colour);
  // The mapping's resolution is the settings' one, defaulted as the width
  // conversion defaults it; it came from 32 bits, so the cast is exact.
  job.attributes.penWidth =
      PenWidthFromHost(ReadUint32At(bytes, kPenWidthOffset), static_cast<int32_t>(map.resolution));
}

void SelectBrush(JobDrawing& job, BracketCopies saved, const void* brush) {
  if (!job.bracketOpen) return;
  unsigned char bytes[kBrushBytes];
  std::memcpy(bytes, brush, sizeof bytes);
  std::memcpy(saved.brush, bytes, sizeof bytes);
  job.brushSaved = true;
  job.currentColour = ReadUint32At(bytes, kBrushColourOffset);
}

void SelectionBracket(const DeviceMapping& map, JobDrawing& job, BracketCopies saved,
                      int32_t open) {
  if (open != 0) {
    job.bracketOpen = true;
    return;
  }
  if (!job.bracketOpen) return;
  if (job.penSaved) {
    SelectPen(map, job, saved, saved.pen);
    job.penSaved = false;
  }
  if (job.brushSaved) {
    SelectBrush(job, saved, saved.brush);
    job.brushSaved = false;
  }
  job.bracketOpen = false;
}

void SetFillMode(JobDrawing& job, int32_t mode) { job.fillMode = mode; }

}  // namespace tarvo::conversion
