#include "driver/DrawingPath.h"

#include <cstddef>
#include <cstring>
#include <limits>
#include <new>

#include "host/HostLibrary.h"

namespace tarvo {

DrawingPath::~DrawingPath() { ClearPath(*this); }

int32_t RecordFigure(DrawingPath& path, const DevicePoint* points, int32_t count) {
  if (points == nullptr || count < 2) return 0;
  if (count == 2 && points[0].x == points[1].x && points[0].y == points[1].y) return 0;
  const size_t n = static_cast<size_t>(count);
  if (n > std::numeric_limits<size_t>::max() / sizeof(DevicePoint)) return 0;

  // Room in the list first, so that a figure is never allocated and then lost.
  path.figures.reserve(path.figures.size() + 1);
  // Without memory the figure would be lost from a fill that then reports
  // success: the drawing entry learns it as an allocation failure.
  auto* figure = static_cast<PathFigure*>(HT_Malloc(sizeof(PathFigure)));
  if (figure == nullptr) throw std::bad_alloc();
  auto* copy = static_cast<DevicePoint*>(HT_Malloc(n * sizeof(DevicePoint)));
  if (copy == nullptr) {
    HT_Free(figure);
    throw std::bad_alloc();
  }
  std::memcpy(copy, points, n * sizeof(DevicePoint));
  figure->points = copy;
  figure->count = count;
  figure->closed = 1;
  path.figures.push_back(figure);
  return 1;
}

void ClearPath(DrawingPath& path) {
  for (PathFigure* figure : path.figures) {
    HT_Free(figure->points);
    HT_Free(figure);
  }
  path.figures.clear();
}

}  // namespace tarvo
