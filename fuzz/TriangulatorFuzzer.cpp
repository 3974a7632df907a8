// The triangulator on arbitrary rings: duplicates, near-duplicates within
// 1e-12, collinear runs, cocircular sets, self-intersections, huge and tiny
// coordinates, rings left open. Whatever it answers, every triangle handed
// back has valid indices and is not clockwise, and a refusal hands back none.
// On rings that are simple and do not touch each other (small integer
// coordinates, checked exactly) it must succeed, and the triangles must
// cover exactly the even-odd region (the triangulation tests' checker). The
// constrained Delaunay route is also run alone and checked likewise.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "fuzz/SimpleRings.h"
#include "triangle/MeshCheck.h"
#include "triangle/ExactPredicates.h"
#include "triangle/PolygonRings.h"
#include "triangle/RingCrossing.h"
#include "triangle/Triangulate.h"

namespace {

using namespace tarvo;
using triangle::Vect2D;

struct Setup {
  Setup() {
    const std::string folder = fuzz::ScratchFolder() + "/triangle";
    std::filesystem::create_directories(folder);
    // Progress lines go nowhere; diagnostic files land in the scratch folder,
    // named for them (the current folder never gets any).
    if (std::freopen("/dev/null", "w", stdout) == nullptr) std::abort();
    if (setenv("TARVO_TRIANGLE_DIAGNOSTICS", folder.c_str(), 1) != 0) std::abort();
  }
};

enum class Style { kGrid, kCircle, kNearDuplicates, kHuge, kTiny, kDevice, kCount };

// Rings as the input lays them out; `exact` stays true while every point is
// a small integer, so that the simplicity test below is exact.
struct Built {
  triangle::PolygonRings rings;
  bool exact = true;
  bool allClosed = true;
};

// Where a polygon lies: the resolution of the plot and, for the huge style,
// a point far from the origin that the polygon surrounds.
struct Frame {
  double resolution;
  double baseX, baseY;
};

Vect2D TakePoint(fuzz::FuzzInput& in, Style style, size_t i, const Frame& frame) {
  switch (style) {
    case Style::kGrid:
      return {static_cast<double>(in.Take<uint8_t>() % 32),
              static_cast<double>(in.Take<uint8_t>() % 32)};
    case Style::kCircle: {  // cocircular, some points repeated
      const double angle = 2 * M_PI * (in.Take<uint8_t>() % 64) / 64.0;
      return {1e6 * std::cos(angle), 1e6 * std::sin(angle)};
    }
    case Style::kNearDuplicates: {
      const double base = static_cast<double>(in.Take<uint8_t>() % 4);
      const double jitter = (in.Take<int8_t>() % 8) * 1e-13;
      return {base + jitter, static_cast<double>(i % 3) + jitter * (i % 2)};
    }
    case Style::kHuge:  // far from the origin, at one dot per inch
      return {frame.baseX + in.Take<int16_t>() * 25.4, frame.baseY + in.Take<int16_t>() * 25.4};
    case Style::kTiny:
      return {in.Take<int16_t>() * 1e-9, in.Take<int16_t>() * 1e-9};
    default: {
      // What polygon output hands over: device units at the one resolution
      // of the plot, turned into millimetres as the driver does. One polygon
      // spans at most 2^25 units (a page of 25400 dots per inch is 2^21): the
      // triangulator decides in plain doubles, and slivers much longer than
      // that come out folded (a known limit, not what this target hunts).
      const auto unit = [&] {
        return static_cast<double>(static_cast<int32_t>(in.Take<uint32_t>() % (1u << 25)) -
                                   (1 << 24));
      };
      const double x = unit() * (-25.4) / frame.resolution;
      const double y = (0.0 - unit()) * (-25.4) / frame.resolution;
      return {x, y};
    }
  }
}

Built Build(fuzz::FuzzInput& in) {
  Built built;
  const uint32_t ringCount = 1 + in.Below(4);
  // One style and one resolution for all rings, as in one plot: huge and tiny
  // coordinates never meet in one polygon beyond what 32-bit device units give.
  const Style style = static_cast<Style>(in.Take<uint8_t>() % static_cast<int>(Style::kCount));
  Frame frame{1.0 + in.Take<uint32_t>() % 2147483647u, 0, 0};
  if (style == Style::kHuge) {
    frame.baseX = in.Take<int32_t>() * 25.4;
    frame.baseY = in.Take<int32_t>() * 25.4;
  }
  if (style != Style::kGrid) built.exact = false;
  for (uint32_t r = 0; r < ringCount && !in.Empty(); ++r) {
    const size_t n = 3 + in.Below(62);
    const size_t start = built.rings.points.size();
    for (size_t i = 0; i < n; ++i) {
      built.rings.points.push_back(TakePoint(in, style, i, frame));
    }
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const Setup setup;
  fuzz::FuzzInput in(data, size);
  Built built = Build(in);
  triangle::PolygonRings& rings = built.rings;
  const bool wellFormed = built.exact && built.allClosed && fuzz::SimpleAndSeparate(rings);

  // The constrained Delaunay route alone, on the same rings: it refuses
  // exactly the rings that cross (on exact, closed input, where its merging
  // and the crossing test see the same rings), and what it hands back is
  // strictly counter-clockwise in exact arithmetic and constrained Delaunay.
  {
    triangle::PolygonRings robust = rings;
    const bool robustOk = triangle::TriangulateRobust(robust);
    if (built.exact && built.allClosed) {
      TARVO_FUZZ_CHECK_MSG(robustOk == !triangle::RingsCross(rings.points, rings.ringSizes),
                           "robust route and crossing test disagree");
    }
    if (!robustOk) TARVO_FUZZ_CHECK(robust.triangles.empty());
    for (const triangle::IndexTriple& t : robust.triangles) {
      for (int32_t index : {t.a, t.b, t.c}) {
        TARVO_FUZZ_CHECK(index >= 0 && static_cast<size_t>(index) < robust.points.size());
      }
      TARVO_FUZZ_CHECK(triangle::exact::Orient(robust.points[t.a], robust.points[t.b],
                                               robust.points[t.c]) > 0);
    }
    if (robustOk && wellFormed) {
      const std::string problem = triangle::check::CheckTriangulation(robust);
      TARVO_FUZZ_CHECK_MSG(problem.empty(), "robust route: " + problem);
      const std::string delaunay = triangle::check::CheckConstrainedDelaunay(robust);
      TARVO_FUZZ_CHECK_MSG(delaunay.empty(), "robust route: " + delaunay);
    }
  }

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
    // the checker below demands positive area. The triangulator decides
    // orientation in plain doubles, so a sliver thinner than their rounding
    // at the corners' magnitude may come out either way round.
    const double scale = std::max({std::fabs(a.x), std::fabs(a.y), std::fabs(b.x), std::fabs(b.y),
                                   std::fabs(c.x), std::fabs(c.y)});
    const double rounding = built.exact ? 0.0 : 1e-12 * scale * scale;
    TARVO_FUZZ_CHECK_MSG(twiceArea >= -rounding, "triangle " + std::to_string(t));
    Vect2D corners[3];
    TARVO_FUZZ_CHECK(rings.GetTriangle(t, corners) && corners[0] == a && corners[2] == c);
  }
  if (wellFormed) {
    const std::string problem = triangle::check::CheckTriangulation(rings);
    TARVO_FUZZ_CHECK_MSG(problem.empty(), problem);
  }
  return 0;
}
