// The scan-line fill written out step by step in its plainest form: levels
// from the points, every edge tested in every slab, every pair of them tested
// for a crossing inside the slab (which cuts the slab there), the exchange
// sort, the pairing. The driver's slab form must give exactly these
// trapezoids.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "conversion/Int128.h"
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

// Height where the lines through (as, ae) and (bs, be) meet: the exact
// quotient of integers, rounded as whole part plus rounded fraction.
inline double RefCrossingHeight(double asx, double asy, double aex, double aey, double bsx,
                                double bsy, double bex, double bey) {
  using Wide = conversion::Int128;
  if (asy > aey) {
    std::swap(asx, aex);
    std::swap(asy, aey);
  }
  if (bsy > bey) {
    std::swap(bsx, bex);
    std::swap(bsy, bey);
  }
  const Wide da = Wide(int64_t(aey - asy)), db = Wide(int64_t(bey - bsy));
  const Wide dxa = Wide(int64_t(aex - asx)), dxb = Wide(int64_t(bex - bsx));
  const Wide ca = Wide(int64_t(asx)) * da - dxa * Wide(int64_t(asy));
  const Wide cb = Wide(int64_t(bsx)) * db - dxb * Wide(int64_t(bsy));
  Wide num = cb * da - ca * db, den = dxa * db - dxb * da;
  if (den.Negative()) {
    num = -num;
    den = -den;
  }
  return conversion::RoundedQuotient(num, den);
}

// Sign of x_a(y) - x_b(y) at an integer height, exactly.
inline int RefCompareAt(double asx, double asy, double aex, double aey, double bsx, double bsy,
                        double bex, double bey, double y) {
  using Wide = conversion::Int128;
  if (asy > aey) {
    std::swap(asx, aex);
    std::swap(asy, aey);
  }
  if (bsy > bey) {
    std::swap(bsx, bex);
    std::swap(bsy, bey);
  }
  const Wide da = Wide(int64_t(aey - asy)), db = Wide(int64_t(bey - bsy));
  const Wide xa = Wide(int64_t(asx)) * da + Wide(int64_t(aex - asx)) * Wide(int64_t(y - asy));
  const Wide xb = Wide(int64_t(bsx)) * db + Wide(int64_t(bex - bsx)) * Wide(int64_t(y - bsy));
  const Wide l = xa * db, r = xb * da;
  return l < r ? -1 : l > r ? 1 : 0;
}

// `bound`, when given, receives half the edges of each slab or part of one,
// summed: the count the driver holds against its budget.
inline std::vector<RefTrapezoid> ReferenceScanLine(std::vector<RefFigure> figures, bool nonzero,
                                                   uint64_t* bound = nullptr) {
  std::vector<RefTrapezoid> out;
  if (bound != nullptr) *bound = 0;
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
    std::vector<E> slab;
    for (size_t fi = 0; fi < work.size(); ++fi) {
      const auto& pts = work[fi];
      if (pts.size() < 3) continue;
      auto take = [&](const P& s, const P& e) {
        if ((s.y < my && e.y < my) || (s.y > my && e.y > my)) return;
        slab.push_back({s, e, 0});
      };
      for (size_t k = 1; k < pts.size(); ++k) take(pts[k - 1], pts[k]);
      if (figures[fi].closed) take(pts.back(), pts.front());
    }
    // Cuts where two edges change sides inside the slab.
    std::vector<double> cuts = {lo.y, hi.y};
    for (size_t a = 0; a < slab.size(); ++a) {
      for (size_t b = a + 1; b < slab.size(); ++b) {
        const E& u = slab[a];
        const E& v = slab[b];
        const int below =
            RefCompareAt(u.s.x, u.s.y, u.e.x, u.e.y, v.s.x, v.s.y, v.e.x, v.e.y, lo.y);
        const int above =
            RefCompareAt(u.s.x, u.s.y, u.e.x, u.e.y, v.s.x, v.s.y, v.e.x, v.e.y, hi.y);
        if (below * above >= 0) continue;
        const double y = RefCrossingHeight(u.s.x, u.s.y, u.e.x, u.e.y, v.s.x, v.s.y, v.e.x, v.e.y);
        if (y > lo.y && y < hi.y) cuts.push_back(y);
      }
    }
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    for (size_t c = 0; c + 1 < cuts.size(); ++c) {
      const double ylo = cuts[c], yhi = cuts[c + 1];
      const double mid = (ylo + yhi) * 0.5;
      if (bound != nullptr) *bound += slab.size() / 2;
      std::vector<E> edges = slab;
      for (E& e : edges) e.x = xAt(e.s, e.e, mid);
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
          lLo = {xAt(e.s, e.e, ylo), ylo};
          lHi = {xAt(e.s, e.e, yhi), yhi};
          winding += step;
          left = false;
        } else if (!nonzero || (winding += step) == 0) {
          const P rHi{xAt(e.s, e.e, yhi), yhi}, rLo{xAt(e.s, e.e, ylo), ylo};
          RefTrapezoid t{{lLo.x, lHi.x, rHi.x, rLo.x}, {lLo.y, lHi.y, rHi.y, rLo.y}};
          if (swap) std::swap(t.x, t.y);
          out.push_back(t);
          left = true;
        }
      }
    }
  }
  return out;
}

}  // namespace tarvo::testing
