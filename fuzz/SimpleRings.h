#pragma once
// Whether closed rings (as PolygonRings holds them: last point repeating the
// first) are simple and apart from each other, decided exactly for points
// with small integer coordinates. On such rings the even-odd region is well
// defined, so a fuzz target can demand a correct triangulation or fill.
#include <algorithm>
#include <cstddef>
#include <set>
#include <utility>
#include <vector>

#include "triangle/PolygonRings.h"

namespace tarvo::fuzz {

using triangle::Vect2D;

// Exact orientation for small integers.
inline int Orient(const Vect2D& a, const Vect2D& b, const Vect2D& c) {
  const double d = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
  return d > 0 ? 1 : d < 0 ? -1 : 0;
}

inline bool OnSegment(const Vect2D& a, const Vect2D& b, const Vect2D& p) {
  return Orient(a, b, p) == 0 && std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) &&
         std::min(a.y, b.y) <= p.y && p.y <= std::max(a.y, b.y);
}

inline bool Meet(const Vect2D& a, const Vect2D& b, const Vect2D& c, const Vect2D& d) {
  const int o1 = Orient(a, b, c), o2 = Orient(a, b, d), o3 = Orient(c, d, a), o4 = Orient(c, d, b);
  if (o1 != o2 && o3 != o4 && o1 != 0 && o2 != 0 && o3 != 0 && o4 != 0) return true;
  return OnSegment(a, b, c) || OnSegment(a, b, d) || OnSegment(c, d, a) || OnSegment(c, d, b);
}

// Every ring a simple polygon of nonzero area, no two rings touching, no
// vertex repeated anywhere: the region is then well defined and any correct
// triangulation passes the checker.
inline bool SimpleAndSeparate(const triangle::PolygonRings& rings) {
  struct Segment {
    Vect2D a, b;
    size_t ring, index, size;
  };
  std::vector<Segment> segments;
  std::set<std::pair<double, double>> vertices;
  size_t start = 0;
  for (size_t r = 0; r < rings.ringSizes.size(); ++r) {
    const size_t n = static_cast<size_t>(rings.ringSizes[r]) - 1;  // without the repeat
    if (n < 3) return false;
    for (size_t i = 0; i < n; ++i) {
      const Vect2D& a = rings.points[start + i];
      if (!vertices.insert({a.x, a.y}).second) return false;
      segments.push_back({a, rings.points[start + (i + 1) % n], r, i, n});
    }
    start += n + 1;
  }
  for (size_t i = 0; i < segments.size(); ++i) {
    for (size_t j = i + 1; j < segments.size(); ++j) {
      const Segment& s = segments[i];
      const Segment& t = segments[j];
      const bool neighbours = s.ring == t.ring && ((s.index + 1) % s.size == t.index ||
                                                   (t.index + 1) % t.size == s.index);
      if (neighbours) {
        // Sharing one end: only a fold back onto the other segment is a fault.
        const Vect2D& shared = (s.index + 1) % s.size == t.index ? s.b : s.a;
        const Vect2D& p = shared == s.a ? s.b : s.a;
        const Vect2D& q = shared == t.a ? t.b : t.a;
        if (Orient(shared, p, q) == 0 &&
            (q.x - shared.x) * (p.x - shared.x) + (q.y - shared.y) * (p.y - shared.y) > 0) {
          return false;
        }
        continue;
      }
      if (Meet(s.a, s.b, t.a, t.b)) return false;
    }
  }
  return true;
}

}  // namespace tarvo::fuzz
