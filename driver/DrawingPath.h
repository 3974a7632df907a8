#pragma once
// The job's recorded path: closed figures in device units, kept from
// begin-path until the next begin-path so that it can be filled repeatedly.
#include <cstdint>
#include <vector>

#include "host/Types.h"

namespace tarvo {

/// One recorded figure. The record and its point array come from the host
/// library's heap (HT_Malloc), sized for this build's layout.
struct PathFigure {
  DevicePoint* points;
  int32_t count;
  uint8_t closed;  // set on every recorded figure
};

struct DrawingPath {
  std::vector<PathFigure*> figures;
  bool fillRule = false;  // clear: even-odd; set: nonzero winding

  DrawingPath() = default;
  DrawingPath(const DrawingPath&) = delete;
  DrawingPath& operator=(const DrawingPath&) = delete;
  ~DrawingPath();
};

/// Takes a copy of the points as a new closed figure: 1 when taken, 0 when
/// refused (fewer than two points, two equal points); std::bad_alloc without
/// memory, so that the drawing entry marks its records lost.
int32_t RecordFigure(DrawingPath& path, const DevicePoint* points, int32_t count);

/// Releases every figure; the path is empty afterwards.
void ClearPath(DrawingPath& path);

}  // namespace tarvo
