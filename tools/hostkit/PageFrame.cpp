/*
 * Turns page points into device points on their way to the next receiver, by subtracting each from
 * the physical page size. The frame is held between calls and taken again after a successful
 * settings change, so later points use the new size.
 */
#include "tools/hostkit/PageFrame.h"

#include <limits>

namespace tarvo::hostkit {
namespace {

int32_t Saturate(int64_t value) {
  if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

}  // namespace

PageFrame PageFrame::Query(PlotCalls& calls) {
  return PageFrame{calls.DeviceCaps(110), calls.DeviceCaps(111)};
}

DevicePoint PageFrame::ToDevice(DevicePoint page) const {
  // The subtraction runs in 64 bits: width 2100 and x -2147483648 give 2147485748, which is then
  // held at 2147483647.
  return {Saturate(int64_t{width} - page.x), Saturate(int64_t{height} - page.y)};
}

int32_t PageFrameCalls::ApplySettings(const SettingsChange& change, std::string& error) {
  // The page may change with the settings: take the frame again.
  int32_t result = next().ApplySettings(change, error);
  if (result != 0) frame_ = PageFrame::Query(next());
  return result;
}

// The result points into mapped_, so it is good until the next Map call. Clearing keeps the
// buffer's room for reuse.
const DevicePoint* PageFrameCalls::Map(const DevicePoint* points, int32_t count) {
  mapped_.clear();
  for (int32_t i = 0; i < count; ++i) mapped_.push_back(frame_.ToDevice(points[i]));
  return mapped_.data();
}

int32_t PageFrameCalls::Polyline(const DevicePoint* points, int32_t count) {
  return next().Polyline(Map(points, count), count);
}

int32_t PageFrameCalls::Polygon(const DevicePoint* points, int32_t count) {
  return next().Polygon(Map(points, count), count);
}

int32_t PageFrameCalls::Curve(const DevicePoint* points, int32_t count) {
  return next().Curve(Map(points, count), count);
}

int32_t PageFrameCalls::Text(const FontDescription& font, int32_t x, int32_t y,
                             const std::u16string& text) {
  DevicePoint origin = frame_.ToDevice({x, y});
  return next().Text(font, origin.x, origin.y, text);
}

}  // namespace tarvo::hostkit
