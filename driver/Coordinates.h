#pragma once
// Device units to drawing millimetres. Both axes change sign: the device
// origin maps to X = 0, and a device point on the page height maps to Y = 0.
#include <cstdint>

namespace tarvo {

class PlotDriver;

/// A point of the drawing, in millimetres.
struct DrawingPoint {
  double x;
  double y;
  friend bool operator==(const DrawingPoint&, const DrawingPoint&) = default;
};

/// The mapping as of one call: the resolution and the job's page height, read
/// once so that a long polyline does not look them up per point. The
/// formulas are evaluated in the order written, which fixes the bits of every
/// coordinate in the file (x = 0 gives -0.0).
struct DeviceMapping {
  double resolution;  // dots per inch, already defaulted
  double pageHeight;  // device units

  /// The resolution of the driver's settings and the page height of the job
  /// reached through its current context (0 when there is none). The one
  /// place that builds a mapping: every drawing entry builds its call's here
  /// and hands it to the conversion.
  static DeviceMapping Of(const PlotDriver& driver);

  DrawingPoint operator()(double x, double y) const {
    return {x * (-25.4) / resolution, (pageHeight - y) * (-25.4) / resolution};
  }
  DrawingPoint operator()(int32_t x, int32_t y) const {
    return (*this)(static_cast<double>(x), static_cast<double>(y));
  }
  /// A length in device units (text sizes) in millimetres, sign kept.
  double Length(double deviceUnits) const { return deviceUnits * 25.4 / resolution; }
};

DrawingPoint DeviceToDrawing(const PlotDriver& driver, int32_t x, int32_t y);
DrawingPoint DeviceToDrawing(const PlotDriver& driver, double x, double y);

}  // namespace tarvo
