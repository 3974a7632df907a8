/*
 * Builds the scale and offset that carry picture units to page units. A metafile header is first
 * reduced to a frame in millimetres, so metafiles and other pictures share one calculation.
 */
#include "tools/emf/FramePlacement.h"

#include <algorithm>

namespace tarvo::emf {
namespace {

PictureFrame EmfFrame(const EmfHeader& header) {
  PictureFrame frame;
  frame.leftMm = header.frameLeft / 100.0;
  frame.topMm = header.frameTop / 100.0;
  frame.widthMm = (static_cast<double>(header.frameRight) - header.frameLeft) / 100.0;
  frame.heightMm = (static_cast<double>(header.frameBottom) - header.frameTop) / 100.0;
  frame.mmPerUnitX = header.deviceWidthUm / 1000.0 / header.deviceWidth;
  frame.mmPerUnitY = header.deviceHeightUm / 1000.0 / header.deviceHeight;
  return frame;
}

}  // namespace

FramePlacement::FramePlacement(const EmfHeader& header, const DevicePage& page, bool fit)
    : FramePlacement(EmfFrame(header), page, fit) {}

FramePlacement::FramePlacement(const PictureFrame& frame, const DevicePage& page, bool fit) {
  int32_t resolution = page.resolution > 0 ? page.resolution : 2540;
  unitsPerMm_ = resolution / 25.4;
  if (fit && frame.widthMm > 0 && frame.heightMm > 0 && page.printableWidth > 0 &&
      page.printableHeight > 0) {
    // The smaller ratio wins so that both sides fit: a 200 by 100 mm frame at 100 units per mm on
    // a 10000 by 10000 area gives min(0.5, 1) = 0.5.
    fitScale_ = std::min(page.printableWidth / (frame.widthMm * unitsPerMm_),
                         page.printableHeight / (frame.heightMm * unitsPerMm_));
  }
  double sx = frame.mmPerUnitX * unitsPerMm_ * fitScale_;
  double sy = frame.mmPerUnitY * unitsPerMm_ * fitScale_;
  // Page point from a picture unit p: offset + (p * mmPerUnit - frame) * k.
  toPage_.m11 = sx;
  toPage_.m22 = sy;
  // With sx = 25 and a frame that starts at 10 mm, or 1000 units, pixel 40 lands exactly on
  // offsetX.
  toPage_.dx = page.offsetX - frame.leftMm * unitsPerMm_ * fitScale_;
  toPage_.dy = page.offsetY - frame.topMm * unitsPerMm_ * fitScale_;
}

}  // namespace tarvo::emf
