#include "tools/emf/FramePlacement.h"

#include <algorithm>

namespace tarvo::emf {

FramePlacement::FramePlacement(const EmfHeader& header, const DevicePage& page, bool fit) {
  int32_t resolution = page.resolution > 0 ? page.resolution : 2540;
  unitsPerMm_ = resolution / 25.4;
  double frameLeftMm = header.frameLeft / 100.0;
  double frameTopMm = header.frameTop / 100.0;
  double frameWidthMm = (static_cast<double>(header.frameRight) - header.frameLeft) / 100.0;
  double frameHeightMm = (static_cast<double>(header.frameBottom) - header.frameTop) / 100.0;
  if (fit && frameWidthMm > 0 && frameHeightMm > 0 && page.printableWidth > 0 &&
      page.printableHeight > 0) {
    fitScale_ = std::min(page.printableWidth / (frameWidthMm * unitsPerMm_),
                         page.printableHeight / (frameHeightMm * unitsPerMm_));
  }
  double mmPerPixelX = header.deviceWidthUm / 1000.0 / header.deviceWidth;
  double mmPerPixelY = header.deviceHeightUm / 1000.0 / header.deviceHeight;
  double sx = mmPerPixelX * unitsPerMm_ * fitScale_;
  double sy = mmPerPixelY * unitsPerMm_ * fitScale_;
  // Page point from a reference pixel p: offset + (p * mmPerPixel - frame) * k.
  toPage_.m11 = sx;
  toPage_.m22 = sy;
  toPage_.dx = page.offsetX - frameLeftMm * unitsPerMm_ * fitScale_;
  toPage_.dy = page.offsetY - frameTopMm * unitsPerMm_ * fitScale_;
}

}  // namespace tarvo::emf
