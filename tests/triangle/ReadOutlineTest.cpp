// Reading the rings without a grid gives the boundary that the grid's
// reading and outline give: the same merged nodes in the same order, the
// same segments and the same input point of every node, on the fast merge
// and on the map merge that it falls back to. Polygons of more points than
// the hgrid route takes nodes, but fewer nodes once merged, still take the
// hgrid route.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "tests/triangle/PolygonFamilies.h"
#include "tests/triangle/TriangleTestSupport.h"
#include "triangle/MeshCheck.h"
#include "triangle/hgrid/HGrid.h"
#include "triangle/hgrid/ReadOutline.h"

namespace tarvo::triangle {
namespace {

struct RingsCase {
  const char* name;
  std::vector<Vect2D> points;
  std::vector<int32_t> ringSizes;
};

PolygonRings Square(double x, double y, double side) {
  PolygonRings r;
  r.points = {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}, {x, y}};
  r.ringSizes = {5};
  return r;
}

std::vector<RingsCase> Cases() {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  std::vector<RingsCase> cases = {
      {"square", Square(0, 0, 10).points, {5}},
      {"repeated points", {{0, 0}, {0, 0}, {4, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 4}, {0, 0}}, {8}},
      {"two rings sharing a vertex",
       {{0, 0}, {2, 0}, {2, 2}, {0, 0}, {2, 2}, {4, 2}, {4, 4}, {2, 2}},
       {4, 4}},
      {"unclosed ring between closed ones",
       {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {5, 5}, {6, 5}, {6, 6}, {9, 9}, {3, 3}, {4, 3}, {3, 3}},
       {4, 4, 3}},
      {"size past the points", {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {7, 7}}, {4, 9}},
      {"size zero stops the reading", {{0, 0}, {1, 0}, {1, 1}, {0, 0}}, {0, 4}},
      {"closing point within the tolerance", {{0, 0}, {3, 0}, {3, 3}, {0, 3}, {1e-13, 0}}, {5}},
      {"points within the tolerance inside the ring",
       {{0, 0}, {3, 0}, {3, 3}, {3 + 1e-13, 3}, {0, 3}, {0, 0}},
       {6}},
      {"a coordinate that is not a number", {{0, 0}, {3, 0}, {nan, 3}, {0, 3}, {0, 0}}, {5}},
      {"last point back on the first before the close",
       {{0, 0}, {3, 0}, {3, 3}, {0, 0}, {0, 0}},
       {5}},
  };
  for (const families::Family& f : families::AllFamilies()) {
    const PolygonRings rings = families::ToRings(f.make(20000));
    cases.push_back({f.name, rings.points, rings.ringSizes});
  }
  return cases;
}

TEST(ReadOutlineTest, SameBoundaryAsTheGridsReading) {
  for (const RingsCase& c : Cases()) {
    HGrid grid(Strategy::kFast);
    grid.ReadRings(c.points, c.ringSizes);
    std::vector<Vect2D> positions;
    std::vector<IndexedEdge> segments;
    grid.Outline(positions, segments);
    RingOutline outline;
    ReadOutline(c.points, c.ringSizes, outline);
    ASSERT_EQ(outline.positions.size(), positions.size()) << c.name;
    // No list: every node is the point of its own number.
    const bool identity = outline.pointIndex.empty();
    if (!identity) {
      ASSERT_EQ(outline.pointIndex.size(), grid.nodes.size()) << c.name;
    }
    for (size_t i = 0; i < positions.size(); ++i) {
      // Bit for bit, not a not-a-number equal to nothing.
      EXPECT_EQ(std::memcmp(&outline.positions[i], &positions[i], sizeof(Vect2D)), 0)
          << c.name << ", node " << i;
      EXPECT_EQ(identity ? static_cast<int32_t>(i) : outline.pointIndex[i], grid.nodes[i].index)
          << c.name << ", node " << i;
    }
    ASSERT_EQ(outline.segments.size(), segments.size()) << c.name;
    for (size_t i = 0; i < segments.size(); ++i) {
      EXPECT_EQ(outline.segments[i].from, segments[i].from) << c.name << ", segment " << i;
      EXPECT_EQ(outline.segments[i].to, segments[i].to) << c.name << ", segment " << i;
    }
    EXPECT_GE(outline.positions.capacity(), outline.positions.size() + 4) << c.name;
  }
}

TEST(ReadOutlineTest, FewNodesAfterMergingStillTakeTheHgridRoute) {
  // 6,000 vertices, every one given twice: 12,000 points, 6,000 nodes.
  const families::DevicePolygon polygon = families::Circle(6000);
  const PolygonRings single = families::ToRings(polygon);
  PolygonRings doubled;
  for (size_t i = 0; i + 1 < single.points.size(); ++i) {
    doubled.points.push_back(single.points[i]);
    doubled.points.push_back(single.points[i]);
  }
  doubled.points.push_back(single.points.front());
  doubled.ringSizes = {static_cast<int32_t>(doubled.points.size())};
  const testing::Outcome o = testing::RunCapturedWith([&] { return doubled.Triangulate(); });
  ASSERT_TRUE(o.ok) << o.err;
  EXPECT_NE(o.out.find("InitTriangles"), std::string::npos);
  EXPECT_EQ(o.out.find("Constrained Delaunay route"), std::string::npos);
  EXPECT_EQ(check::CheckTriangulation(doubled), "");
  EXPECT_EQ(doubled.triangles.size(), 6000u - 2);
  // On the caller's points: the first of each pair.
  for (const IndexTriple& t : doubled.triangles) {
    for (int32_t v : {t.a, t.b, t.c}) EXPECT_EQ(v % 2, 0);
  }
}

}  // namespace
}  // namespace tarvo::triangle
