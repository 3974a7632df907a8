#pragma once
// Where the metafile's picture lands on the driver's page: its frame at true
// size with the frame's top left at the printable area's origin (or, fitted,
// scaled into the printable area), upright. The driver turns device y into
// drawing y as (y - P) and x into -x, so a page point (x, y) with y downward
// is handed over as the device point (W - x, P - y).
#include <cstdint>

#include "tools/emf/Affine.h"
#include "tools/emf/EmfFile.h"

namespace tarvo::emf {

/// The driver's page as its device-capability query reports it.
struct DevicePage {
  int32_t resolution = 2540;        // dots per inch (88)
  int32_t physicalWidth = 0;        // 110
  int32_t physicalHeight = 0;       // 111
  int32_t offsetX = 0, offsetY = 0;  // 112, 113: printable area on the paper
  int32_t printableWidth = 0;       // 8
  int32_t printableHeight = 0;      // 10
};

class PageFrame {
 public:
  PageFrame(const EmfHeader& header, const DevicePage& page, bool fit);

  /// Reference-device pixels of the metafile to driver device units.
  const Affine& DeviceToDriver() const { return toDriver_; }
  /// Driver device units per millimetre of the drawing (0.01 mm of the
  /// drawing is the flattening tolerance).
  double UnitsPerMm() const { return unitsPerMm_; }
  /// The scale applied by fitting (1 at true size).
  double FitScale() const { return fitScale_; }

 private:
  Affine toDriver_;
  double unitsPerMm_;
  double fitScale_ = 1;
};

}  // namespace tarvo::emf
