#include "conversion/PathFill.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "conversion/Append.h"
#include "driver/Coordinates.h"
#include "driver/PlotJob.h"
#include "jww/Records.h"

namespace tarvo::conversion {

/// The fill mode value of the winding rule.
inline constexpr int32_t kFillModeWinding = 2;

void FillPath(const PlotDriver& driver, PlotJob& job) {
  if (job.path.figures.empty()) return;
  const bool nonzero = job.path.fillRule || job.fillMode == kFillModeWinding;
  ScanLineFill(driver, job, job.path, nonzero);
}

void ScanLineFill(const PlotDriver& driver, PlotJob& job, const DrawingPath& path,
                  bool nonzeroWinding) {
  std::vector<FigureView> figures;
  figures.reserve(path.figures.size());
  for (const PathFigure* f : path.figures) {
    if (f != nullptr) figures.push_back({f->points, f->count, f->closed != 0});
  }
  ScanLineFill(driver, job, figures, nonzeroWinding);
}

namespace {

struct Point {
  double x;
  double y;
};

// A segment of a figure, numbered in figure order and segment order: the
// order in which the slab's edge list takes them.
struct Edge {
  Point s;
  Point e;
  double ylo;
  double yhi;
  int64_t order;
};

struct Crossing {
  const Edge* edge;
  double x;
};

double XAt(const Edge& edge, double y) {
  return edge.s.x + (edge.e.x - edge.s.x) / (edge.e.y - edge.s.y) * (y - edge.s.y);
}

// The exchange sort: for each entry, every later entry with a smaller
// crossing is swapped into its place. Equal crossings end up in the order
// this sort leaves them, which another sort need not.
void ExchangeSort(std::vector<Crossing>& c) {
  for (size_t i = 0; i < c.size(); ++i) {
    for (size_t j = i + 1; j < c.size(); ++j) {
      if (c[j].x < c[i].x) std::swap(c[i], c[j]);
    }
  }
}

// Orders the slab's crossings as the exchange sort over the edge list
// would. With distinct crossings any sort gives that order; only a slab with
// equal crossings needs the exchange sort itself, over the list order.
void OrderCrossings(std::vector<Crossing>& c) {
  std::sort(c.begin(), c.end(), [](const Crossing& a, const Crossing& b) {
    return a.x < b.x || (a.x == b.x && a.edge->order < b.edge->order);
  });
  for (size_t i = 1; i < c.size(); ++i) {
    if (c[i].x == c[i - 1].x) {
      std::sort(c.begin(), c.end(),
                [](const Crossing& a, const Crossing& b) { return a.edge->order < b.edge->order; });
      ExchangeSort(c);
      return;
    }
  }
}

class TrapezoidWriter {
 public:
  TrapezoidWriter(const PlotDriver& driver, PlotJob& job, bool swapped)
      : map_(DeviceMapping::Of(driver)),
        job_(job),
        attributes_(SolidAttributes(job)),
        swapped_(swapped) {}

  void Emit(Point lLo, Point lHi, Point rHi, Point rLo) {
    const DrawingPoint p1 = Map(lLo), p2 = Map(lHi), p3 = Map(rHi), p4 = Map(rLo);
    AppendRecord(job_, jww::CDataSolid(attributes_, p1.x, p1.y, p2.x, p2.y, p3.x, p3.y, p4.x,
                                       p4.y, job_.currentColour));
  }

 private:
  DrawingPoint Map(Point p) const { return swapped_ ? map_(p.y, p.x) : map_(p.x, p.y); }

  DeviceMapping map_;
  PlotJob& job_;
  jww::EntityAttributes attributes_;
  bool swapped_;
};

}  // namespace

void ScanLineFill(const PlotDriver& driver, PlotJob& job, const std::vector<FigureView>& figures,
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
  auto at = [swapped](const DevicePoint& p) {
    return swapped ? Point{static_cast<double>(p.y), static_cast<double>(p.x)}
                   : Point{static_cast<double>(p.x), static_cast<double>(p.y)};
  };

  // Edges and levels: every distinct vertex height of the figures of three
  // or more points.
  std::vector<Edge> edges;
  std::vector<double> levels;
  for (const FigureView& f : figures) {
    if (f.count < 3 || f.points == nullptr) continue;
    for (int32_t k = 0; k < f.count; ++k) levels.push_back(at(f.points[k]).y);
    auto add = [&](const DevicePoint& a, const DevicePoint& b) {
      const Point s = at(a), e = at(b);
      edges.push_back(
          {s, e, std::min(s.y, e.y), std::max(s.y, e.y), static_cast<int64_t>(edges.size())});
    };
    for (int32_t k = 1; k < f.count; ++k) add(f.points[k - 1], f.points[k]);
    if (f.closed) add(f.points[f.count - 1], f.points[0]);
  }
  std::sort(levels.begin(), levels.end());
  levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
  if (levels.size() < 2) return;

  // Sweep upwards: an edge takes part in a slab when the slab's middle lies
  // within its height range (never at an end: no vertex lies strictly
  // between two levels, so a taking part edge is never horizontal).
  std::vector<const Edge*> byLow;
  byLow.reserve(edges.size());
  for (const Edge& e : edges) byLow.push_back(&e);
  std::sort(byLow.begin(), byLow.end(),
            [](const Edge* a, const Edge* b) { return a->ylo < b->ylo; });

  TrapezoidWriter writer(driver, job, swapped);
  std::vector<const Edge*> active;
  std::vector<Crossing> crossings;
  size_t next = 0;
  for (size_t l = 0; l + 1 < levels.size(); ++l) {
    const double lo = levels[l], hi = levels[l + 1];
    const double mid = (lo + hi) * 0.5;
    while (next < byLow.size() && byLow[next]->ylo < mid) active.push_back(byLow[next++]);
    active.erase(
        std::remove_if(active.begin(), active.end(), [mid](const Edge* e) { return e->yhi < mid; }),
        active.end());
    crossings.clear();
    for (const Edge* e : active) crossings.push_back({e, XAt(*e, mid)});
    OrderCrossings(crossings);

    int32_t winding = 0;
    bool expectLeft = true;
    Point lLo{}, lHi{};
    for (const Crossing& c : crossings) {
      const Edge& e = *c.edge;
      const int32_t step = e.e.y > e.s.y ? 1 : -1;
      if (expectLeft) {
        lLo = {XAt(e, lo), lo};
        lHi = {XAt(e, hi), hi};
        winding += step;
        expectLeft = false;
        continue;
      }
      if (nonzeroWinding) {
        winding += step;
        if (winding != 0) continue;
      }
      writer.Emit(lLo, lHi, {XAt(e, hi), hi}, {XAt(e, lo), lo});
      expectLeft = true;
    }
  }
}

}  // namespace tarvo::conversion
