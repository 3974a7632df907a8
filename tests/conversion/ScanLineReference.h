// The scan-line fill written out step by step in its plainest form: levels
// from the points, every edge tested in every slab, the exchange sort, the
// pairing. The driver's fill must give exactly these trapezoids.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "host/Types.h"

namespace tarvo::testing {

struct RefFigure {
  std::vector<DevicePoint> points;
  bool closed = true;
};

// Corners (L_lo, L_hi, R_hi, R_lo) in device orientation, as doubles.
struct RefTrapezoid {
  double x[4];
  double y[4];
};

inline std::vector<RefTrapezoid> ReferenceScanLine(std::vector<RefFigure> figures, bool nonzero) {
  std::vector<RefTrapezoid> out;
  if (figures.empty()) return out;
  struct P {
    double x, y;
  };
  const DevicePoint f = figures.front().points.front();
  const DevicePoint l = figures.back().points.back();
  const bool swap =
      1.5 * std::fabs(double(f.y) - double(l.y)) < std::fabs(double(f.x) - double(l.x));
  std::vector<std::vector<P>> work;
  for (const RefFigure& fig : figures) {
    std::vector<P> pts;
    for (const DevicePoint& p : fig.points) {
      pts.push_back(swap && fig.points.size() >= 3 ? P{double(p.y), double(p.x)}
                                                   : P{double(p.x), double(p.y)});
    }
    work.push_back(pts);
  }
  std::vector<P> levels;
  for (const auto& pts : work) {
    if (pts.size() < 3) continue;
    for (const P& p : pts) {
      if (levels.empty() || p.y != levels.back().y) levels.push_back(p);
    }
  }
  std::sort(levels.begin(), levels.end(),
            [](const P& a, const P& b) { return a.y < b.y || (a.y == b.y && a.x < b.x); });
  std::vector<P> distinct;
  for (const P& p : levels) {
    if (distinct.empty() || p.y != distinct.back().y) distinct.push_back(p);
  }
  auto xAt = [](const P& s, const P& e, double y) {
    return s.x + (e.x - s.x) / (e.y - s.y) * (y - s.y);
  };
  for (size_t i = 0; i + 1 < distinct.size(); ++i) {
    const P lo = distinct[i], hi = distinct[i + 1];
    const double my = (lo.y + hi.y) * 0.5;
    struct E {
      P s, e;
      double x;
    };
    std::vector<E> edges;
    for (size_t fi = 0; fi < work.size(); ++fi) {
      const auto& pts = work[fi];
      if (pts.size() < 3) continue;
      auto take = [&](const P& s, const P& e) {
        if ((s.y < my && e.y < my) || (s.y > my && e.y > my)) return;
        edges.push_back({s, e, xAt(s, e, my)});
      };
      for (size_t k = 1; k < pts.size(); ++k) take(pts[k - 1], pts[k]);
      if (figures[fi].closed) take(pts.back(), pts.front());
    }
    for (size_t a = 0; a < edges.size(); ++a) {
      for (size_t b = a + 1; b < edges.size(); ++b) {
        if (edges[b].x < edges[a].x) std::swap(edges[a], edges[b]);
      }
    }
    int winding = 0;
    bool left = true;
    P lLo{}, lHi{};
    for (const E& e : edges) {
      const int step = e.e.y > e.s.y ? 1 : -1;
      if (left) {
        lLo = {xAt(e.s, e.e, lo.y), lo.y};
        lHi = {xAt(e.s, e.e, hi.y), hi.y};
        winding += step;
        left = false;
      } else if (!nonzero || (winding += step) == 0) {
        const P rHi{xAt(e.s, e.e, hi.y), hi.y}, rLo{xAt(e.s, e.e, lo.y), lo.y};
        RefTrapezoid t{{lLo.x, lHi.x, rHi.x, rLo.x}, {lLo.y, lHi.y, rHi.y, rLo.y}};
        if (swap) std::swap(t.x, t.y);
        out.push_back(t);
        left = true;
      }
    }
  }
  return out;
}

}  // namespace tarvo::testing
