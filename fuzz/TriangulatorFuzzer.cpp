// The triangulator on arbitrary rings: duplicates, near-duplicates within
// 1e-12, collinear runs, cocircular sets, self-intersections, huge and tiny
// coordinates, rings left open. Whatever it answers, every triangle handed
// back has valid indices and is not clockwise, and a refusal hands back none.
// On rings that are simple and do not touch each other (small integer
// coordinates, checked exactly) it must succeed, and the triangles must
// cover exactly the even-odd region (the triangulation tests' checker).
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "triangle/MeshCheck.h"
#include "triangle/PolygonRings.h"

namespace {

using namespace tarvo;
using triangle::Vect2D;

struct Setup {
  Setup() {
    const std::string folder = fuzz::ScratchFolder() + "/triangle";
    std::filesystem::create_directories(folder);
    // Progress lines go nowhere; diagnostic files land in the scratch folder.
    if (std::freopen("/dev/null", "w", stdout) == nullptr) std::abort();
    if (chdir(folder.c_str()) != 0) std::abort();
  }
};

enum class Style { kGrid, kCircle, kNearDuplicates, kHuge, kTiny, kRaw, kCount };

// Rings as the input lays them out; `exact` stays true while every point is
// a small integer, so that the simplicity test below is exact.
struct Built {
  triangle::PolygonRings rings;
  bool exact = true;
  bool allClosed = true;
};

Vect2D TakePoint(fuzz::FuzzInput& in, Style style, size_t i, size_t n) {
  switch (style) {
    case Style::kGrid:
      return {static_cast<double>(in.Take<uint8_t>() % 32), static_cast<double>(in.Take<uint8_t>() % 32)};
    case Style::kCircle: {  // cocircular, some points repeated
      const double angle = 2 * M_PI * (in.Take<uint8_t>() % 64) / 64.0;
      return {1e6 * std::cos(angle), 1e6 * std::sin(angle)};
    }
    case Style::kNearDuplicates: {
      const double base = static_cast<double>(in.Take<uint8_t>() % 4);
      const double jitter = (in.Take<int8_t>() % 8) * 1e-13;
      return {base + jitter, static_cast<double>(i % 3) + jitter * (i % 2)};
    }
    case Style::kHuge:
      return {in.Take<int32_t>() * 25.4, in.Take<int32_t>() * 25.4};
    case Style::kTiny:
      return {in.Take<int16_t>() * 1e-9, in.Take<int16_t>() * 1e-9};
    default: {
      double x = in.Take<double>();
      double y = in.Take<double>();
      // Drawing coordinates come from 32-bit device units: finite and bounded.
      if (!std::isfinite(x) || std::fabs(x) > 1e12) x = static_cast<double>(i);
      if (!std::isfinite(y) || std::fabs(y) > 1e12) y = static_cast<double>(n - i);
      return {x, y};
    }
  }
}

Built Build(fuzz::FuzzInput& in) {
  Built built;
  const uint32_t ringCount = 1 + in.Below(4);
  for (uint32_t r = 0; r < ringCount && !in.Empty(); ++r) {
    const Style style = static_cast<Style>(in.Take<uint8_t>() % static_cast<int>(Style::kCount));
    const size_t n = 3 + in.Below(62);
    const size_t start = built.rings.points.size();
    for (size_t i = 0; i < n; ++i) built.rings.points.push_back(TakePoint(in, style, i, n));
    if (style != Style::kGrid) built.exact = false;
    const uint8_t closing = in.Take<uint8_t>();
    if (closing < 240) {
      built.rings.points.push_back(built.rings.points[start]);
    } else if (closing < 248) {
      // Closed within the tolerance, not exactly.
      Vect2D p = built.rings.points[start];
      built.rings.points.push_back(Vect2D(p.x + 4e-13, p.y));
      built.exact = false;
    } else {
      built.allClosed = false;  // left open: the ring is not used
      built.exact = false;
    }
    built.rings.ringSizes.push_back(static_cast<int32_t>(built.rings.points.size() - start));
  }
  return built;
}

// Exact orientation for small integers.
int Orient(const Vect2D& a, const Vect2D& b, const Vect2D& c) {
  const double d = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
  return d > 0 ? 1 : d < 0 ? -1 : 0;
}

bool OnSegment(const Vect2D& a, const Vect2D& b, const Vect2D& p) {
  return Orient(a, b, p) == 0 && std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) &&
         std::min(a.y, b.y) <= p.y && p.y <= std::max(a.y, b.y);
}

bool Meet(const Vect2D& a, const Vect2D& b, const Vect2D& c, const Vect2D& d) {
  const int o1 = Orient(a, b, c), o2 = Orient(a, b, d), o3 = Orient(c, d, a), o4 = Orient(c, d, b);
  if (o1 != o2 && o3 != o4 && o1 != 0 && o2 != 0 && o3 != 0 && o4 != 0) return true;
  return OnSegment(a, b, c) || OnSegment(a, b, d) || OnSegment(c, d, a) || OnSegment(c, d, b);
}

// Every ring a simple polygon of nonzero area, no two rings touching, no
// vertex repeated anywhere: the region is then well defined and any correct
// triangulation passes the checker.
bool SimpleAndSeparate(const triangle::PolygonRings& rings) {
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const Setup setup;
  fuzz::FuzzInput in(data, size);
  Built built = Build(in);
  triangle::PolygonRings& rings = built.rings;
  const bool wellFormed = built.exact && built.allClosed && SimpleAndSeparate(rings);

  const bool ok = rings.Triangulate();
  if (!ok) {
    TARVO_FUZZ_CHECK(rings.triangles.empty());
    TARVO_FUZZ_CHECK_MSG(!wellFormed, "refused a simple polygon");
    return 0;
  }
  for (size_t t = 0; t < rings.triangles.size(); ++t) {
    const triangle::IndexTriple& tri = rings.triangles[t];
    for (int32_t index : {tri.a, tri.b, tri.c}) {
      TARVO_FUZZ_CHECK(index >= 0 && static_cast<size_t>(index) < rings.points.size());
    }
    const Vect2D &a = rings.points[tri.a], &b = rings.points[tri.b], &c = rings.points[tri.c];
    const double twiceArea = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    // Never clockwise. A ring that doubles back on itself (a spike of zero
    // width) may be covered by a triangle of zero area; on well-formed rings
    // the checker below demands positive area.
    TARVO_FUZZ_CHECK_MSG(twiceArea >= 0.0, "triangle " + std::to_string(t));
    Vect2D corners[3];
    TARVO_FUZZ_CHECK(rings.GetTriangle(t, corners) && corners[0] == a && corners[2] == c);
  }
  if (wellFormed) {
    const std::string problem = triangle::check::CheckTriangulation(rings);
    TARVO_FUZZ_CHECK_MSG(problem.empty(), problem);
  }
  return 0;
}
