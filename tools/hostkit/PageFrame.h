#pragma once
// Presenting a page upright. The driver maps a device point (x, y) to the
// drawing point (-x*s, (y-P)*s); a page with x to the right and y downward
// therefore goes to the device as (W-x, P-y), W and P being the physical page
// width and height in device units. The drawing then shows the page as it
// looks, and text angles pass through as they appear on the page.
#include <cstdint>
#include <vector>

#include "tools/hostkit/ForwardingCalls.h"

namespace tarvo::hostkit {

struct PageFrame {
  int32_t width = 0;   // W: physical width, capability 110
  int32_t height = 0;  // P: physical height, capability 111

  /// Asks the device-capability entry for the page.
  static PageFrame Query(PlotCalls& calls);

  /// Saturates instead of overflowing for points far off the page.
  DevicePoint ToDevice(DevicePoint page) const;
};

/// Forwards page-based calls to device-based ones through a frame: points of
/// polylines, polygons, curves and text origins are mapped; everything else
/// passes unchanged.
class PageFrameCalls final : public ForwardingCalls {
 public:
  PageFrameCalls(PlotCalls& device, PageFrame frame) : ForwardingCalls(device), frame_(frame) {}

  const PageFrame& frame() const { return frame_; }

  int32_t ApplySettings(const SettingsChange& change, std::string& error) override;
  int32_t Polyline(const DevicePoint* points, int32_t count) override;
  int32_t Polygon(const DevicePoint* points, int32_t count) override;
  int32_t Curve(const DevicePoint* points, int32_t count) override;
  int32_t Text(const FontDescription& font, int32_t x, int32_t y,
               const std::u16string& text) override;

 private:
  const DevicePoint* Map(const DevicePoint* points, int32_t count);

  PageFrame frame_;
  std::vector<DevicePoint> mapped_;
};

}  // namespace tarvo::hostkit
