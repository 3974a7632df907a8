// Invariant checks of a triangulation handed back by PolygonRings, shared by
// the tests, the benchmarks and the fuzzers. Header only.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "triangle/ExactPredicates.h"
#include "triangle/PolygonRings.h"

namespace tarvo::triangle::check {

struct Ring {
  size_t start;
  size_t size;  // without the closing repeat
};

// The rings as the triangulator uses them: closed ones, closing repeat left
// out.
inline std::vector<Ring> ClosedRings(const PolygonRings& rings) {
  std::vector<Ring> out;
  size_t start = 0;
  for (int32_t n : rings.ringSizes) {
    if (n < 1 || start + static_cast<size_t>(n) > rings.points.size()) break;
    const Vect2D& a = rings.points[start];
    const Vect2D& b = rings.points[start + n - 1];
    if (std::hypot(a.x - b.x, a.y - b.y) < 1e-12) {
      out.push_back({start, static_cast<size_t>(n) - 1});
    }
    start += static_cast<size_t>(n);
  }
  return out;
}

// Even-odd inside test of p against all rings (ray towards +x).
inline bool InsideEvenOdd(const PolygonRings& rings, const Vect2D& p) {
  bool inside = false;
  for (const Ring& r : ClosedRings(rings)) {
    for (size_t i = 0; i < r.size; ++i) {
      const Vect2D& a = rings.points[r.start + i];
      const Vect2D& b = rings.points[r.start + (i + 1) % r.size];
      if ((a.y > p.y) != (b.y > p.y)) {
        const double x = (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x;
        if (x > p.x) inside = !inside;
      }
    }
  }
  return inside;
}

inline double RingArea(const PolygonRings& rings, const Ring& r) {
  double twice = 0.0;
  for (size_t i = 0; i < r.size; ++i) {
    const Vect2D& a = rings.points[r.start + i];
    const Vect2D& b = rings.points[r.start + (i + 1) % r.size];
    twice += a.x * b.y - a.y * b.x;
  }
  return 0.5 * twice;
}

// Even-odd area of rings that do not cross each other: each ring counts
// with the sign of its nesting depth.
inline double EvenOddArea(const PolygonRings& rings) {
  const std::vector<Ring> all = ClosedRings(rings);
  double area = 0.0;
  for (size_t i = 0; i < all.size(); ++i) {
    // Depth of ring i: rings j that hold its first point.
    const Vect2D& p = rings.points[all[i].start];
    int depth = 0;
    for (size_t j = 0; j < all.size(); ++j) {
      if (j == i) continue;
      bool inside = false;
      const Ring& r = all[j];
      for (size_t k = 0; k < r.size; ++k) {
        const Vect2D& a = rings.points[r.start + k];
        const Vect2D& b = rings.points[r.start + (k + 1) % r.size];
        if ((a.y > p.y) != (b.y > p.y) && (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x > p.x) {
          inside = !inside;
        }
      }
      if (inside) ++depth;
    }
    area += (depth % 2 == 0 ? 1.0 : -1.0) * std::fabs(RingArea(rings, all[i]));
  }
  return area;
}

// Empty when the triangles of rings form a valid triangulation of the
// even-odd region of its (non-crossing) rings: valid indices, every
// triangle counter-clockwise, every edge used at most once per direction and
// an edge used once only on the boundary, every boundary segment an edge,
// every centroid inside, and the areas adding up to the region's area within
// relTolerance. Otherwise a description of the first problem.
inline std::string CheckTriangulation(const PolygonRings& rings, double relTolerance = 1e-9) {
  const auto& pts = rings.points;
  // Points with equal coordinates are one vertex.
  std::map<std::pair<double, double>, int32_t> canonicalOf;
  std::vector<int32_t> canonical(pts.size());
  for (size_t i = 0; i < pts.size(); ++i) {
    canonical[i] = canonicalOf.emplace(std::make_pair(pts[i].x, pts[i].y), static_cast<int32_t>(i))
                       .first->second;
  }
  std::map<std::pair<int32_t, int32_t>, int> directed;
  double sum = 0.0;
  for (size_t t = 0; t < rings.triangles.size(); ++t) {
    const IndexTriple& tri = rings.triangles[t];
    const int32_t idx[3] = {tri.a, tri.b, tri.c};
    for (int32_t i : idx) {
      if (i < 0 || static_cast<size_t>(i) >= pts.size()) {
        return "triangle " + std::to_string(t) + " has an invalid index";
      }
    }
    const Vect2D &a = pts[tri.a], &b = pts[tri.b], &c = pts[tri.c];
    const double area = 0.5 * ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
    if (!(area > 0.0)) return "triangle " + std::to_string(t) + " is not counter-clockwise";
    sum += area;
    const Vect2D centroid((a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3);
    if (!InsideEvenOdd(rings, centroid)) {
      return "triangle " + std::to_string(t) + " lies outside the polygon";
    }
    for (int k = 0; k < 3; ++k) {
      const auto e = std::make_pair(canonical[idx[k]], canonical[idx[(k + 1) % 3]]);
      if (++directed[e] > 1) return "edge used twice in one direction";
    }
  }
  std::map<std::pair<int32_t, int32_t>, int> boundary;
  for (const Ring& r : ClosedRings(rings)) {
    for (size_t i = 0; i < r.size; ++i) {
      const int32_t a = canonical[r.start + i];
      const int32_t b = canonical[r.start + (i + 1) % r.size];
      if (a == b) continue;
      if (!directed.count({a, b}) && !directed.count({b, a})) {
        return "boundary segment " + std::to_string(r.start + i) + " is not an edge";
      }
      ++boundary[{std::min(a, b), std::max(a, b)}];
    }
  }
  for (const auto& [e, n] : directed) {
    const bool twin = directed.count({e.second, e.first}) > 0;
    if (!twin && !boundary.count({std::min(e.first, e.second), std::max(e.first, e.second)})) {
      return "an inner edge has a triangle on one side only";
    }
  }
  const double expected = EvenOddArea(rings);
  if (std::fabs(sum - expected) > relTolerance * std::fabs(expected)) {
    return "area " + std::to_string(sum) + " differs from the polygon's " +
           std::to_string(expected);
  }
  return {};
}

// Empty when the triangles of rings are a constrained Delaunay triangulation
// of its boundary, decided with the exact predicates: every triangle strictly
// counter-clockwise, and every edge between two triangles that is not a
// boundary segment locally Delaunay (neither triangle's circle holds the
// other's far corner). Otherwise a description of the first problem.
inline std::string CheckConstrainedDelaunay(const PolygonRings& rings) {
  const auto& pts = rings.points;
  std::map<std::pair<double, double>, int32_t> canonicalOf;
  std::vector<int32_t> canonical(pts.size());
  for (size_t i = 0; i < pts.size(); ++i) {
    canonical[i] = canonicalOf.emplace(std::make_pair(pts[i].x, pts[i].y), static_cast<int32_t>(i))
                       .first->second;
  }
  std::set<std::pair<int32_t, int32_t>> segments;
  for (const Ring& r : ClosedRings(rings)) {
    for (size_t i = 0; i < r.size; ++i) {
      const int32_t a = canonical[r.start + i];
      const int32_t b = canonical[r.start + (i + 1) % r.size];
      segments.insert({std::min(a, b), std::max(a, b)});
    }
  }
  // Edge -> the triangles on it with their far corners.
  std::map<std::pair<int32_t, int32_t>, std::vector<std::pair<size_t, int32_t>>> sides;
  for (size_t t = 0; t < rings.triangles.size(); ++t) {
    const IndexTriple& tri = rings.triangles[t];
    const int32_t idx[3] = {canonical[tri.a], canonical[tri.b], canonical[tri.c]};
    if (exact::Orient(pts[idx[0]], pts[idx[1]], pts[idx[2]]) <= 0) {
      return "triangle " + std::to_string(t) + " is not strictly counter-clockwise";
    }
    for (int k = 0; k < 3; ++k) {
      const int32_t a = idx[k], b = idx[(k + 1) % 3];
      sides[{std::min(a, b), std::max(a, b)}].push_back({t, idx[(k + 2) % 3]});
    }
  }
  size_t bad = 0;
  for (const auto& [edge, on] : sides) {
    if (on.size() != 2 || segments.count(edge)) continue;
    for (int s = 0; s < 2; ++s) {
      const IndexTriple& tri = rings.triangles[on[s].first];
      const int32_t far = on[1 - s].second;
      if (exact::InCircle(pts[canonical[tri.a]], pts[canonical[tri.b]], pts[canonical[tri.c]],
                          pts[far]) > 0) {
        ++bad;
        break;
      }
    }
  }
  if (bad > 0) return std::to_string(bad) + " inner edges are not locally Delaunay";
  return {};
}

}  // namespace tarvo::triangle::check
