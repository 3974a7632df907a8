#include "conversion/PathFill.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "conversion/Append.h"
#include "conversion/ScanLine.h"
#include "jww/Records.h"

namespace tarvo::conversion {

/// The fill mode value of the winding rule.
inline constexpr int32_t kFillModeWinding = 2;

bool HostFillsNonzero(const JobDrawing& job) {
  return job.path.fillRule || job.fillMode == kFillModeWinding;
}

void FillPath(const DeviceMapping& map, JobDrawing& job) {
  if (job.path.figures.empty()) return;
  ScanLineFill(map, job, job.path, HostFillsNonzero(job));
}

void ScanLineFill(const DeviceMapping& map, JobDrawing& job, const DrawingPath& path,
                  bool nonzeroWinding) {
  std::vector<FigureView> figures;
  figures.reserve(path.figures.size());
  for (const PathFigure* f : path.figures) {
    if (f != nullptr) figures.push_back({f->points, f->count, f->closed != 0});
  }
  ScanLineFill(map, job, figures, nonzeroWinding);
}

namespace {

using scanline::Point;

class TrapezoidWriter {
 public:
  TrapezoidWriter(const DeviceMapping& map, JobDrawing& job, bool swapped)
      : map_(map), job_(job), attributes_(SolidAttributes(job)), swapped_(swapped) {}

  void Emit(Point lLo, Point lHi, Point rHi, Point rLo) {
    const DrawingPoint p1 = Map(lLo), p2 = Map(lHi), p3 = Map(rHi), p4 = Map(rLo);
    AppendRecord(job_, jww::CDataSolid(attributes_, p1.x, p1.y, p2.x, p2.y, p3.x, p3.y, p4.x, p4.y,
                                       job_.currentColour));
  }

 private:
  DrawingPoint Map(Point p) const { return swapped_ ? map_(p.y, p.x) : map_(p.x, p.y); }

  DeviceMapping map_;
  JobDrawing& job_;
  jww::EntityAttributes attributes_;
  bool swapped_;
};

}  // namespace

void ScanLineFill(const DeviceMapping& map, JobDrawing& job, const std::vector<FigureView>& figures,
                  bool nonzeroWinding) {
  if (figures.empty() || !HasDocument(job)) return;

  // Figures far wider than high (judged from the first and the last point)
  // are cut in vertical slabs: x and y change places until the corners go out.
  const FigureView& first = figures.front();
  const FigureView& last = figures.back();
  bool swapped = false;
  if (first.count > 0 && last.count > 0 && first.points && last.points) {
    const DevicePoint f = first.points[0];
    const DevicePoint l = last.points[last.count - 1];
    const double dy = std::fabs(static_cast<double>(f.y) - static_cast<double>(l.y));
    const double dx = std::fabs(static_cast<double>(f.x) - static_cast<double>(l.x));
    swapped = 1.5 * dy < dx;
  }

  // The edges of the figures of three or more points, in the figures' order.
  std::vector<FigureView> filled;
  size_t edges = 0;
  for (const FigureView& f : figures) {
    if (f.count < 3 || f.points == nullptr) continue;
    filled.push_back(f);
    edges += static_cast<size_t>(f.closed ? f.count : f.count - 1);
  }
  if (edges == 0) return;

  // The slab form while its trapezoids stay within a budget proportional to
  // the edges; beyond it (radial spikes, many figures side by side, many
  // crossings make it grow with the square of the edges) the merged form,
  // which covers the same region in a few trapezoids per edge and crossing.
  // The slab form's count is known before its solids go out: room for them
  // at once. The merged form's are appended as they close, so that a fill
  // that passes the document's limits stops there.
  TrapezoidWriter writer(map, job, swapped);
  scanline::FillTrapezoids(
      filled, swapped, nonzeroWinding, scanline::SlabBudget(edges),
      [&writer](const scanline::Trapezoid& t) { writer.Emit(t.lLo, t.lHi, t.rHi, t.rLo); },
      [&job](size_t count) { ReserveRecords<jww::CDataSolid>(job, count); });
}

}  // namespace tarvo::conversion
