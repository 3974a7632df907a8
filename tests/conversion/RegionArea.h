// The region of closed rings in device units, even-odd or nonzero, computed
// independently of the driver by brute force: every vertex height and the
// height of every crossing of two edges cut the plane into strips free of
// events, where the region's width changes linearly, so the width at each
// strip's middle times its height is its exact area (up to rounding).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "conversion/Int128.h"
#include "host/Types.h"

namespace tarvo::testing {

using DeviceRing = std::vector<DevicePoint>;

namespace region {

struct Edge {
  double ax, ay, bx, by;
};

inline std::vector<Edge> Edges(const std::vector<DeviceRing>& rings) {
  std::vector<Edge> edges;
  for (const DeviceRing& r : rings) {
    for (size_t k = 0; k < r.size(); ++k) {
      const DevicePoint a = r[k], b = r[(k + 1) % r.size()];
      edges.push_back({double(a.x), double(a.y), double(b.x), double(b.y)});
    }
  }
  return edges;
}

inline int Orient(double ax, double ay, double bx, double by, double cx, double cy) {
  using Wide = conversion::Int128;
  const Wide d = Wide(int64_t(bx - ax)) * Wide(int64_t(cy - ay)) -
                 Wide(int64_t(by - ay)) * Wide(int64_t(cx - ax));
  return d.Sign();
}

// Height of the proper crossing of two edges, if they have one.
inline bool CrossingHeight(const Edge& p, const Edge& q, long double& y) {
  const int o1 = Orient(p.ax, p.ay, p.bx, p.by, q.ax, q.ay);
  const int o2 = Orient(p.ax, p.ay, p.bx, p.by, q.bx, q.by);
  const int o3 = Orient(q.ax, q.ay, q.bx, q.by, p.ax, p.ay);
  const int o4 = Orient(q.ax, q.ay, q.bx, q.by, p.bx, p.by);
  if (o1 * o2 >= 0 || o3 * o4 >= 0) return false;
  // p.a + t (p.b - p.a) with t = cross(q.a - p.a, q.d) / cross(p.d, q.d).
  const long double pdx = p.bx - p.ax, pdy = p.by - p.ay, qdx = q.bx - q.ax, qdy = q.by - q.ay;
  const long double t = ((q.ax - p.ax) * qdy - (q.ay - p.ay) * qdx) / (pdx * qdy - pdy * qdx);
  y = p.ay + t * pdy;
  return true;
}

}  // namespace region

/// Area in square device units.
inline double RegionArea(const std::vector<DeviceRing>& rings, bool nonzero) {
  const std::vector<region::Edge> edges = region::Edges(rings);
  std::vector<long double> heights;
  for (const region::Edge& e : edges) heights.push_back(e.ay);
  for (size_t i = 0; i < edges.size(); ++i) {
    for (size_t j = i + 1; j < edges.size(); ++j) {
      long double y;
      if (region::CrossingHeight(edges[i], edges[j], y)) heights.push_back(y);
    }
  }
  std::sort(heights.begin(), heights.end());
  heights.erase(std::unique(heights.begin(), heights.end()), heights.end());
  long double area = 0;
  std::vector<std::pair<long double, int>> xs;
  for (size_t h = 0; h + 1 < heights.size(); ++h) {
    const long double lo = heights[h], hi = heights[h + 1], mid = (lo + hi) / 2;
    xs.clear();
    for (const region::Edge& e : edges) {
      if ((e.ay < mid) == (e.by < mid)) continue;
      const long double x = e.ax + (e.bx - e.ax) * (mid - e.ay) / (e.by - e.ay);
      xs.push_back({x, e.by > e.ay ? 1 : -1});
    }
    std::sort(xs.begin(), xs.end());
    int winding = 0;
    for (size_t k = 0; k + 1 < xs.size(); ++k) {
      winding += nonzero ? xs[k].second : 1;
      const bool inside = nonzero ? winding != 0 : (winding & 1) != 0;
      if (inside) area += (xs[k + 1].first - xs[k].first) * (hi - lo);
    }
  }
  return static_cast<double>(area);
}

/// Whether a point off every edge lies in the region.
inline bool InRegion(const std::vector<DeviceRing>& rings, bool nonzero, double x, double y) {
  int winding = 0, crossings = 0;
  for (const region::Edge& e : region::Edges(rings)) {
    if ((e.ay <= y) == (e.by <= y)) continue;
    const double ex = e.ax + (e.bx - e.ax) * (y - e.ay) / (e.by - e.ay);
    if (ex > x) {
      ++crossings;
      winding += e.by > e.ay ? 1 : -1;
    }
  }
  return nonzero ? winding != 0 : (crossings & 1) != 0;
}

/// Small rings of more than four points that cross or touch themselves, in
/// device units; `crosses` as the exact crossing test counts it (edges that
/// cross or overlap; touching at a vertex is no crossing).
struct CrossingRing {
  const char* name;
  DeviceRing points;
  bool crosses;
};

inline const std::vector<CrossingRing>& CrossingRings() {
  static const std::vector<CrossingRing> rings = {
      {"bow-tie", {{0, 0}, {200, 200}, {200, 100}, {200, 0}, {0, 200}}, true},
      // A square whose last edges cut back out through it.
      {"square cut back", {{0, 0}, {200, 0}, {200, 200}, {0, 200}, {100, 100}, {300, 100}}, true},
      {"pentagram", {{0, 1000}, {588, -809}, {-951, 309}, {951, 309}, {-588, -809}}, true},
      {"figure-eight", {{0, 100}, {100, 0}, {300, 200}, {400, 100}, {300, 0}, {100, 200}}, true},
      // Out along y = 100 and back the same way: a spike of no area.
      {"back along an edge",
       {{0, 0}, {300, 0}, {300, 200}, {0, 200}, {0, 100}, {200, 100}, {0, 100}},
       true},
      {"lobes touching at a vertex",
       {{0, 0}, {200, 100}, {400, 0}, {400, 200}, {200, 100}, {0, 200}},
       false},
      // Two triangles over each other: the overlap is out by even-odd.
      {"double triangle", {{0, 0}, {400, 0}, {200, 300}, {0, 100}, {400, 100}, {200, -200}}, true},
  };
  return rings;
}

}  // namespace tarvo::testing
