// The robust route's mesh after the constraint recovery: the refill of every
// cut-out cavity links each new triangle with what lies across each of its
// edges, and the output shows only the corners. A link gone astray (to a
// triangle refilled meanwhile, or to the wrong side) shows here: every link
// must be mutual, join the same edge from the other side and agree on
// whether it is fixed, and exactly the segments are fixed.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "tests/triangle/PolygonFamilies.h"
#include "triangle/cdt/Cdt.h"
#include "triangle/cdt/Mesh.h"

namespace tarvo::triangle {
namespace {

using Rings = std::vector<std::vector<Vect2D>>;

Rings FromDevice(const families::DevicePolygon& polygon) {
  Rings rings;
  for (const families::DeviceRing& ring : polygon) {
    rings.emplace_back();
    for (const families::DevicePoint& p : ring) {
      rings.back().push_back(Vect2D(static_cast<double>(p.x), static_cast<double>(p.y)));
    }
  }
  return rings;
}

// The first fault found, or "".
std::string CheckLinks(const cdt::Mesh& mesh, size_t segments) {
  size_t fixed = 0;
  for (int32_t t = 0; t < mesh.TriangleCount(); ++t) {
    for (int k = 0; k < 3; ++k) {
      const std::string at = "triangle " + std::to_string(t) + " edge " + std::to_string(k);
      if (mesh.Fixed(t, k)) ++fixed;
      const cdt::EdgeRef e = mesh.Nb(t, k);
      if (e == cdt::kNone) continue;  // the box's rim
      const int32_t u = cdt::Tri(e);
      const int j = cdt::Slot(e);
      if (u < 0 || u >= mesh.TriangleCount() || j > 2) return at + ": link out of range";
      if (mesh.Nb(u, j) != cdt::Ref(t, k)) return at + ": link not mutual";
      if (mesh.V(u, j) != mesh.V(t, cdt::Next(k)) || mesh.V(u, cdt::Next(j)) != mesh.V(t, k)) {
        return at + ": link to another edge";
      }
      if (mesh.Fixed(u, j) != mesh.Fixed(t, k)) return at + ": fixed on one side only";
    }
  }
  if (fixed != 2 * segments) {
    return std::to_string(fixed) + " fixed sides for " + std::to_string(segments) + " segments";
  }
  return "";
}

// The rings' points in order, each ring closed by a segment back to its
// first point.
void Flatten(const Rings& rings, std::vector<Vect2D>& points, std::vector<IndexedEdge>& segments) {
  for (const std::vector<Vect2D>& ring : rings) {
    const int32_t first = static_cast<int32_t>(points.size());
    const int32_t n = static_cast<int32_t>(ring.size());
    points.insert(points.end(), ring.begin(), ring.end());
    for (int32_t i = 0; i < n; ++i) segments.push_back({first + i, first + (i + 1) % n});
  }
}

// Far-off long collinear runs make the route leave ring order, so that the
// segments are recovered after the insertion.
std::vector<Vect2D> FarSquare() {
  std::vector<Vect2D> square;
  for (int i = 0; i < 600; ++i) square.push_back(Vect2D(1000 + 1000.0 * i / 600, -500));
  for (int i = 0; i < 600; ++i) square.push_back(Vect2D(2000, -500 + 1000.0 * i / 600));
  for (int i = 0; i < 600; ++i) square.push_back(Vect2D(2000 - 1000.0 * i / 600, 500));
  for (int i = 0; i < 600; ++i) square.push_back(Vect2D(1000, 500 - 1000.0 * i / 600));
  return square;
}

TEST(CdtMeshTest, LinksAfterTheRecoveryJoinEachEdgeWithItsTwin) {
  // Far-off long collinear runs make the route leave ring order, so that
  // the segments are recovered after the insertion.
  Rings fold = {{Vect2D(2, 20), Vect2D(2, -20), Vect2D(3, -1.2), Vect2D(3, 1.2)},
                {Vect2D(0, 0), Vect2D(1, 0), Vect2D(-4, 0.5)},
                {}};
  for (int i = 0; i < 600; ++i) fold[2].push_back(Vect2D(1000 + 1000.0 * i / 600, -500));
  for (int i = 0; i < 600; ++i) fold[2].push_back(Vect2D(2000, -500 + 1000.0 * i / 600));
  for (int i = 0; i < 600; ++i) fold[2].push_back(Vect2D(2000 - 1000.0 * i / 600, 500));
  for (int i = 0; i < 600; ++i) fold[2].push_back(Vect2D(1000, 500 - 1000.0 * i / 600));
  // The same fold on a side whose chain is long (a column of points at
  // x = 1.8 above it, each a corner of a crossed triangle): such a chain is
  // told to fold by the triangles across its rim, not by its own vertices.
  Rings longFold = fold;
  longFold.push_back({Vect2D(1.2, 7)});
  for (int i = 0; i < 26; ++i) longFold.back().push_back(Vect2D(1.8, 7 + 0.5 * i));
  longFold.back().push_back(Vect2D(1.2, 19.5));
  Rings mirrored = fold;  // folding on the segment's other side
  for (std::vector<Vect2D>& ring : mirrored) {
    for (Vect2D& p : ring) p.x = -p.x;
  }
  // A star's thin spikes inside a square of long collinear runs, which
  // come first: their edges are found by the pass over the mesh, and the
  // star's then lie beside the cavities of its other segments.
  Rings spikesInSquare = {{}};
  for (int i = 0; i < 600; ++i) spikesInSquare[0].push_back(Vect2D(-2e6 + 4e6 * i / 600, -2e6));
  for (int i = 0; i < 600; ++i) spikesInSquare[0].push_back(Vect2D(2e6, -2e6 + 4e6 * i / 600));
  for (int i = 0; i < 600; ++i) spikesInSquare[0].push_back(Vect2D(2e6 - 4e6 * i / 600, 2e6));
  for (int i = 0; i < 600; ++i) spikesInSquare[0].push_back(Vect2D(-2e6, 2e6 - 4e6 * i / 600));
  spikesInSquare.push_back(FromDevice(families::Star(20000))[0]);
  const struct {
    const char* name;
    Rings rings;
  } cases[] = {
      // The cut-out triangles fold round the edge (0, 0)-(1, 0): it has both
      // sides in the cavity of the segment (2, 20)-(2, -20).
      {"cavity folding round an edge", fold},
      {"cavity folding round an edge, mirrored", mirrored},
      {"cavity folding round an edge, with a long chain", longFold},
      // Thin spikes: cavities of up to dozens of triangles, most segments.
      {"star", FromDevice(families::Star(20000))},
      {"thin spikes after long collinear runs", spikesInSquare},
      {"spiky", FromDevice(families::Spiky(5000))},
      {"holes", FromDevice(families::Holes(5000))},
  };
  for (const auto& c : cases) {
    std::vector<Vect2D> points;
    std::vector<IndexedEdge> segments;
    for (const std::vector<Vect2D>& ring : c.rings) {
      const int32_t first = static_cast<int32_t>(points.size());
      const int32_t n = static_cast<int32_t>(ring.size());
      points.insert(points.end(), ring.begin(), ring.end());
      for (int32_t i = 0; i < n; ++i) segments.push_back({first + i, first + (i + 1) % n});
    }
    std::vector<int32_t> chosen;  // as the route takes them: in ring order
    for (int32_t v = 0; v < static_cast<int32_t>(points.size()); ++v) chosen.push_back(v);
    cdt::Mesh mesh(points);
    mesh.InsertAll(chosen, segments);
    mesh.RecoverAll(segments);
    EXPECT_EQ(CheckLinks(mesh, segments.size()), "") << c.name;
  }
}

// The inside does not depend on the order in which the segments come: two
// triangles turning opposite ways, each a ring of its own, give their two
// triangles with the segments ring after ring, interleaved (the second
// ring's segments amid the first's), or started mid-ring; so does one
// ring of four.
TEST(CdtMeshTest, InsideOfSegmentsInAnyOrder) {
  const std::vector<Vect2D> points = {Vect2D(0, 0),  Vect2D(4, 0),  Vect2D(0, 4),   // turns left
                                      Vect2D(10, 0), Vect2D(10, 4), Vect2D(14, 0),  // turns right
                                      Vect2D(20, 0), Vect2D(24, 0), Vect2D(24, 4), Vect2D(20, 4)};
  using Segments = std::vector<IndexedEdge>;
  const struct {
    const char* name;
    Segments segments;
    size_t triangles;
    double area;
  } cases[] = {
      {"ring after ring", {{0, 1}, {1, 2}, {2, 0}, {3, 4}, {4, 5}, {5, 3}}, 2, 16},
      {"interleaved", {{0, 1}, {3, 4}, {4, 5}, {5, 3}, {1, 2}, {2, 0}}, 2, 16},
      {"started mid-ring", {{1, 2}, {2, 0}, {0, 1}, {4, 5}, {5, 3}, {3, 4}}, 2, 16},
      {"one ring, started mid-ring", {{8, 9}, {9, 6}, {6, 7}, {7, 8}}, 2, 16},
  };
  for (const auto& c : cases) {
    const std::vector<IndexTriple> inside = cdt::TriangulateSegments(points, c.segments);
    EXPECT_EQ(inside.size(), c.triangles) << c.name;
    double area = 0;
    for (const IndexTriple& t : inside) {
      const Vect2D &a = points[t.a], &b = points[t.b], &p = points[t.c];
      area += 0.5 * ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x));
    }
    EXPECT_EQ(area, c.area) << c.name;
  }
}

TEST(CdtMeshTest, CocircularSideIsFilledFromTheFirstVertexOfItsSequence) {
  // The segment a-b is a diameter of a circle of integer points; the chain
  // of those above it has edges down to d, just below the middle, so the
  // segment's cavity takes the whole upper half: a side whose vertices all
  // lie on the one circle with its base. Every choice is then a tie; the
  // refill takes the first vertex of the side's sequence each time. The
  // left side's sequence runs a, chain, b: a fan round b. The mirrored
  // case puts the chain on the right, whose sequence runs b, chain
  // reversed, a: a fan round a. The chain closes its ring over a point far
  // above, whose segments cross nothing.
  for (const int radius : {5, 65}) {
    std::vector<Vect2D> chain;  // by x, left to right
    for (int x = 1 - radius; x < radius; ++x) {
      const int y = static_cast<int>(std::lround(std::sqrt(radius * radius - x * x)));
      if (x * x + y * y == radius * radius) chain.push_back(Vect2D(x, y));
    }
    for (const bool mirrored : {false, true}) {
      const double sign = mirrored ? -1 : 1;
      Rings rings = {{Vect2D(-radius, 0), Vect2D(radius, 0), Vect2D(0, -sign)}, {}, FarSquare()};
      for (const Vect2D& p : chain) rings[1].push_back(Vect2D(p.x, sign * p.y));
      rings[1].push_back(Vect2D(0, sign * 10 * radius));
      if (mirrored) std::reverse(rings[1].begin(), rings[1].end());  // stays counter-clockwise
      std::vector<Vect2D> points;
      std::vector<IndexedEdge> segments;
      Flatten(rings, points, segments);
      const int32_t a = 0, b = 1;
      // chainAt(i): the point index of the chain's i-th vertex from the left.
      const int32_t chainFirst = 3, chainSize = static_cast<int32_t>(chain.size());
      const auto chainAt = [&](int32_t i) { return mirrored ? chainFirst + 1 + chainSize - 1 - i : chainFirst + i; };
      std::set<std::array<int32_t, 3>> expected;
      const auto expect = [&](int32_t u, int32_t v, int32_t w) {
        std::array<int32_t, 3> t = {u, v, w};
        std::sort(t.begin(), t.end());
        expected.insert(t);
      };
      if (!mirrored) {
        expect(a, b, chainAt(0));
        for (int32_t i = 0; i + 1 < chainSize; ++i) expect(chainAt(i), b, chainAt(i + 1));
      } else {
        expect(b, a, chainAt(chainSize - 1));
        for (int32_t i = chainSize - 1; i > 0; --i) expect(chainAt(i), a, chainAt(i - 1));
      }
      std::vector<int32_t> chosen;
      for (int32_t v = 0; v < static_cast<int32_t>(points.size()); ++v) chosen.push_back(v);
      cdt::Mesh mesh(points);
      mesh.InsertAll(chosen, segments);
      mesh.RecoverAll(segments);
      const std::string what = "radius " + std::to_string(radius) + (mirrored ? ", mirrored" : "");
      EXPECT_EQ(CheckLinks(mesh, segments.size()), "") << what;
      std::set<std::array<int32_t, 3>> found;
      for (int32_t t = 0; t < mesh.TriangleCount(); ++t) {
        std::array<int32_t, 3> corners = {mesh.V(t, 0), mesh.V(t, 1), mesh.V(t, 2)};
        std::sort(corners.begin(), corners.end());
        if (expected.count(corners) != 0) found.insert(corners);
      }
      EXPECT_EQ(found.size(), expected.size()) << what << ": " << chainSize << " vertices on the side";
    }
  }
}

}  // namespace
}  // namespace tarvo::triangle
