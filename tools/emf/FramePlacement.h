#pragma once
// Where the metafile's picture lands on the driver's page: its frame at true
// size with the frame's top left at the printable area's origin (or, fitted,
// scaled into the printable area). Page units are device units with x to the
// right and y downward from the paper's top left; the host kit's page frame
// turns them into upright device points.
#include <cstdint>

#include "tools/emf/Affine.h"
#include "tools/emf/EmfFile.h"

namespace tarvo::emf {

/// The driver's page as its device-capability query reports it.
struct DevicePage {
  int32_t resolution = 2540;         // dots per inch (88)
  int32_t physicalWidth = 0;         // 110
  int32_t physicalHeight = 0;        // 111
  int32_t offsetX = 0, offsetY = 0;  // 112, 113: printable area on the paper
  int32_t printableWidth = 0;        // 8
  int32_t printableHeight = 0;       // 10
};

/// A picture's frame in millimetres and the size of its units: the frame's
/// top left lands on the printable area's.
struct PictureFrame {
  double leftMm = 0, topMm = 0, widthMm = 0, heightMm = 0;
  double mmPerUnitX = 1, mmPerUnitY = 1;  // the picture's own units (x right, y down)
};

class FramePlacement {
 public:
  FramePlacement(const EmfHeader& header, const DevicePage& page, bool fit);
  /// Any picture with a frame of its own (a PDF page, an SVG document).
  FramePlacement(const PictureFrame& frame, const DevicePage& page, bool fit);

  /// Reference-device pixels of the metafile (the picture's units) to page
  /// units.
  const Affine& DeviceToPage() const { return toPage_; }
  /// Driver device units per millimetre of the drawing (0.01 mm of the
  /// drawing is the flattening tolerance).
  double UnitsPerMm() const { return unitsPerMm_; }
  /// The scale applied by fitting (1 at true size).
  double FitScale() const { return fitScale_; }

 private:
  Affine toPage_;
  double unitsPerMm_;
  double fitScale_ = 1;
};

}  // namespace tarvo::emf
