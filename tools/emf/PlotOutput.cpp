/*
 * Turns figures in fractional device units into the host's integer drawing calls. Strokes and
 * fills pass through one rounding step that empties figures left with too few distinct points, and
 * only for the rest are a pen and a drawing call issued. Fill and text colours travel through the
 * pen too, at width 0. The last pen is remembered between calls, and the rounded points sit in one
 * shared buffer that the next rounding overwrites.
 */
#include "tools/emf/PlotOutput.h"

#include <cmath>
#include <limits>

namespace tarvo::emf {

int32_t ToDeviceUnit(double value) {
  if (!(value == value)) return 0;  // NaN
  constexpr double kMax = std::numeric_limits<int32_t>::max();
  constexpr double kMin = std::numeric_limits<int32_t>::min();
  // Clamped before rounding, because lround has no specified result for a value outside its range.
  if (value >= kMax) return std::numeric_limits<int32_t>::max();
  if (value <= kMin) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(std::lround(value));
}

void PlotOutput::UsePen(uint32_t colour, uint32_t width) {
  // Holds only as long as nothing else selects a pen on the same calls.
  if (penKnown_ && penColour_ == colour && penWidth_ == width) return;
  calls_.SelectPen(PenDescription::Make(colour, width));
  penKnown_ = true;
  penColour_ = colour;
  penWidth_ = width;
}

const std::vector<DevicePoint>& PlotOutput::Rounded(const Figure& points, Shape shape) {
  buffer_.clear();
  for (const Point2& p : points) {
    DevicePoint d{ToDeviceUnit(p.x), ToDeviceUnit(p.y)};
    if (!buffer_.empty() && buffer_.back().x == d.x && buffer_.back().y == d.y) continue;
    buffer_.push_back(d);
  }
  bool repeatsStart = buffer_.size() > 1 && buffer_.front().x == buffer_.back().x &&
                      buffer_.front().y == buffer_.back().y;
  // Points A, B, A count as two distinct ones: too few for a ring, enough for an outline.
  size_t distinct = buffer_.size() - (repeatsStart ? 1 : 0);
  if (distinct < (shape == Shape::kRing ? 3u : 2u)) {
    buffer_.clear();
  } else if (shape == Shape::kRing && repeatsStart) {
    // A ring closes by itself: without the repeated start a quadrilateral
    // stays a single solid.
    buffer_.pop_back();
  } else if (shape == Shape::kClosedOutline && !repeatsStart) {
    buffer_.push_back(buffer_.front());
  }
  return buffer_;
}

void PlotOutput::Stroke(const Figure& points, bool closed, uint32_t colour, uint32_t width) {
  const auto& device = Rounded(points, closed ? Shape::kClosedOutline : Shape::kOutline);
  if (device.empty()) return;
  UsePen(colour, width);
  calls_.Polyline(device.data(), static_cast<int32_t>(device.size()));
}

void PlotOutput::FillPolygon(const Figure& points, uint32_t colour, int32_t fillMode) {
  const auto& device = Rounded(points, Shape::kRing);
  if (device.empty()) return;
  UsePen(colour, 0);
  calls_.FillMode(fillMode);
  calls_.Polygon(device.data(), static_cast<int32_t>(device.size()));
}

void PlotOutput::FillRings(const std::vector<Figure>& rings, uint32_t colour, int32_t fillMode) {
  bool any = false;
  for (const Figure& ring : rings) {
    const auto& device = Rounded(ring, Shape::kRing);
    if (device.empty()) continue;
    // Recording starts at the first ring that survives rounding, so an empty path is not begun and
    // the pen is left alone when there is nothing to fill.
    if (!any) {
      UsePen(colour, 0);
      calls_.BeginPath();
      any = true;
    }
    calls_.Polygon(device.data(), static_cast<int32_t>(device.size()));
  }
  if (!any) return;  // nothing with an area: no fill at all
  calls_.EndPath();
  calls_.FillMode(fillMode);
  calls_.FillPath();
}

void PlotOutput::Text(const FontDescription& font, Point2 origin,
                      const std::u16string& text, uint32_t colour) {
  UsePen(colour, 0);
  calls_.Text(font, ToDeviceUnit(origin.x), ToDeviceUnit(origin.y), text);
}

}  // namespace tarvo::emf
