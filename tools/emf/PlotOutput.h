#pragma once
// The replay's side of the host drawing calls: figures in driver device
// units (doubles) become rounded device points, and the pen that the driver
// sees is chosen per call: the real pen for outlines, the brush colour while
// filling (the driver colours every solid with its current pen colour), the
// text colour for texts. A pen is selected only when it changes.
#include <cstdint>
#include <string>
#include <vector>

#include "host/PlotCalls.h"
#include "tools/emf/Affine.h"

namespace tarvo::emf {

using Figure = std::vector<Point2>;

class PlotOutput {
 public:
  explicit PlotOutput(PlotCalls& calls) : calls_(calls) {}

  /// An outline; closed joins the last point back to the first.
  void Stroke(const Figure& points, bool closed, uint32_t colour, uint32_t width);
  /// One ring through the polygon entry.
  void FillPolygon(const Figure& points, uint32_t colour, int32_t fillMode);
  /// Several rings, or a recorded path, through the driver's path recording
  /// and path fill.
  void FillRings(const std::vector<Figure>& rings, uint32_t colour, int32_t fillMode);
  void Text(const FontDescription& font, Point2 origin, const std::u16string& text,
            uint32_t colour);

  PlotCalls& Calls() { return calls_; }

 private:
  void UsePen(uint32_t colour, uint32_t width);
  enum class Shape { kOutline, kClosedOutline, kRing };
  /// Rounded points without consecutive repeats: an outline of two or more
  /// points (closed: ending on its start), a ring of three or more (not
  /// repeating its start); empty when too few distinct points remain.
  const std::vector<DevicePoint>& Rounded(const Figure& points, Shape shape);

  PlotCalls& calls_;
  bool penKnown_ = false;
  uint32_t penColour_ = 0;
  uint32_t penWidth_ = 0;
  std::vector<DevicePoint> buffer_;
};

/// A driver device coordinate, rounded and kept within 32 bits.
int32_t ToDeviceUnit(double value);

}  // namespace tarvo::emf
