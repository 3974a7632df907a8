#include "driver/DeviceCaps.h"

#include "driver/PlotDriver.h"
#include "host/Saturate.h"

namespace tarvo {
namespace {

/// Paper and margins in tenths of a millimetre, as the capability table reads
/// them: the applied geometry for a listed paper, the head's own size for the
/// custom paper.
struct PageGeometry {
  int32_t width, height;
  int32_t left, top, right, bottom;
};

PageGeometry GeometryOf(const DriverSettings& settings) {
  PageGeometry page;
  if (settings.head.dmPaperSize != 0) {
    page.width = settings.paperWidth;
    page.height = settings.paperHeight;
  } else {
    page.width = settings.head.dmPaperWidth;
    page.height = settings.head.dmPaperLength;
  }
  page.left = settings.leftMargin;
  page.top = settings.topMargin;
  page.right = settings.rightMargin;
  page.bottom = settings.bottomMargin;
  return page;
}

/// length × R / 254, the product formed in 32 bits.
int32_t ToDeviceUnits(int32_t length, int32_t resolution) {
  return WrapMul(length, resolution) / 254;
}

}  // namespace

int32_t CapabilityValue(const DriverSettings& settings, uint32_t index) {
  if (index > kLastCapabilityIndex) return 0;
  const PageGeometry page = GeometryOf(settings);
  const int32_t resolution = EffectiveResolution(settings);
  const int32_t printableWidth = WrapSub(WrapSub(page.width, page.right), page.left);
  const int32_t printableHeight = WrapSub(WrapSub(page.height, page.bottom), page.top);
  // One line per index, as the capability table reads.
  // clang-format off
  switch (index) {
    case 0: return 1;     // driver version
    case 2: return 511;   // technology
    case 4: return printableWidth / 10;
    case 6: return printableHeight / 10;
    case 8: return ToDeviceUnits(printableWidth, resolution);
    case 10: return ToDeviceUnits(printableHeight, resolution);
    case 12: return 32;   // bits per pixel
    case 14: return 3;    // planes
    case 16:              // brushes
    case 18:              // pens
    case 22:              // fonts
    case 24: return 255;  // colours
    case 36: return 1;    // clipping
    case 88: return resolution;
    case 90: return settings.head.dmYResolution > 0 ? settings.head.dmYResolution : resolution;
    case 110: return ToDeviceUnits(page.width, resolution);
    case 111: return ToDeviceUnits(page.height, resolution);
    case 112: return ToDeviceUnits(page.left, resolution);
    case 113: return ToDeviceUnits(page.top, resolution);
    default: return 0;
  }
  // clang-format on
}

int32_t DeviceCapability(PlotDriver& driver, int32_t index) {
  RefreshPaperGeometry(driver, driver.settings);
  return CapabilityValue(driver.settings, static_cast<uint32_t>(index));
}

}  // namespace tarvo
