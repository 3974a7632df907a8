/*
 * Runs small hand-made rings through the triangulator and checks the index triples it leaves in
 * the same PolygonRings. RingsOf flattens the rings into one point list plus ring sizes,
 * RunCaptured triangulates in place with the standard streams captured, and the tests then look
 * corners up by index in points. Closed rings repeat their first point at the end. The GetTriangle
 * test fills the structure by hand and triangulates nothing.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/triangle/TriangleTestSupport.h"
#include "triangle/MeshCheck.h"
#include "triangle/Predicates.h"

namespace tarvo::triangle {
namespace {

using testing::RingsOf;
using testing::RunCaptured;

double TwiceAreaOf(const PolygonRings& r, const IndexTriple& t) {
  return TwiceArea(r.points[t.a], r.points[t.b], r.points[t.c]);
}

TEST(TriangulateTest, ThreePointRingGivesOneCounterClockwiseTriangle) {
  for (bool clockwise : {false, true}) {
    PolygonRings r = clockwise ? RingsOf({{{0, 0}, {0, 1}, {1, 0}, {0, 0}}})
                               : RingsOf({{{0, 0}, {1, 0}, {0, 1}, {0, 0}}});
    ASSERT_TRUE(RunCaptured(r).ok);
    // Fatal on a mismatch, because the next line reads element 0.
    ASSERT_EQ(r.triangles.size(), 1u);
    EXPECT_GT(TwiceAreaOf(r, r.triangles[0]), 0);
  }
}

TEST(TriangulateTest, SquareAndSquareWithHole) {
  PolygonRings square = RingsOf({{{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}}});
  ASSERT_TRUE(RunCaptured(square).ok);
  EXPECT_EQ(square.triangles.size(), 2u);
  EXPECT_EQ(check::CheckTriangulation(square), "");

  PolygonRings band =
      RingsOf({{{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}}, {{1, 1}, {3, 1}, {3, 3}, {1, 3}, {1, 1}}});
  ASSERT_TRUE(RunCaptured(band).ok);
  // A polygon with n corners and h holes splits into n + 2h - 2 triangles: 8 + 2 - 2 = 8 here, and
  // 4 - 2 = 2 for the plain square.
  EXPECT_EQ(band.triangles.size(), 8u);
  EXPECT_EQ(check::CheckTriangulation(band), "");
  for (const IndexTriple& t : band.triangles) {
    const Vect2D g = Centroid(band.points[t.a], band.points[t.b], band.points[t.c]);
    EXPECT_FALSE(g.x > 1 && g.x < 3 && g.y > 1 && g.y < 3);
  }
}

TEST(TriangulateTest, CoincidentPointsAreOneNodeWithTheFirstIndex) {
  // Point 4 lies within 1e-12 of point 1 on both axes.
  PolygonRings r = RingsOf({{{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}},
                            {{4 + 5e-13, -5e-13}, {6, 0}, {6, 2}, {4 + 5e-13, -5e-13}}});
  ASSERT_TRUE(RunCaptured(r).ok);
  // The first ring fills indices 0 to 4, so the near-duplicate of point 1 that starts the second
  // ring is index 5.
  for (const IndexTriple& t : r.triangles) {
    EXPECT_NE(t.a, 5);
    EXPECT_NE(t.b, 5);
    EXPECT_NE(t.c, 5);
  }
  // The loop above would also pass with no triangles at all, so index 1 must turn up as a corner.
  bool usesShared = false;
  for (const IndexTriple& t : r.triangles) usesShared |= (t.a == 1 || t.b == 1 || t.c == 1);
  EXPECT_TRUE(usesShared);
}

TEST(TriangulateTest, CollapsedAndOpenRingsGiveNothing) {
  struct Case {
    const char* what;
    PolygonRings rings;
  };
  Case cases[] = {
      {"all points coincide", RingsOf({{{1, 1}, {1, 1}, {1, 1}}})},
      {"open ring", RingsOf({{{0, 0}, {1, 0}, {0, 1}, {0, 0.5}}})},
      {"no ring", PolygonRings{}},
  };
  for (Case& c : cases) {
    const testing::Outcome o = RunCaptured(c.rings);
    EXPECT_TRUE(o.ok) << c.what;
    EXPECT_TRUE(c.rings.triangles.empty()) << c.what;
    EXPECT_NE(o.out.find("0 edges recovered\n"), std::string::npos) << c.what;
    EXPECT_NE(o.out.find("Generation total - "), std::string::npos) << c.what;
  }
}

TEST(TriangulateTest, RingSizesBeyondThePointsEndTheRings) {
  PolygonRings r = RingsOf({{{0, 0}, {1, 0}, {0, 1}, {0, 0}}});
  // The sizes become 4, 50, -3 over four points; only the first ring has points behind it.
  r.ringSizes.push_back(50);
  r.ringSizes.push_back(-3);
  ASSERT_TRUE(RunCaptured(r).ok);
  EXPECT_EQ(r.triangles.size(), 1u);
}

TEST(TriangulateTest, GetTriangleCopiesTheCornersInTripleOrder) {
  PolygonRings r;
  r.points = {{0, 0}, {1, 0}, {0, 1}, {5, 5}};
  r.triangles = {{3, 1, 2}, {0, 1, 2}};
  Vect2D out[3];
  ASSERT_TRUE(r.GetTriangle(0, out));
  EXPECT_EQ(out[0], Vect2D(5, 5));
  EXPECT_EQ(out[1], Vect2D(1, 0));
  EXPECT_EQ(out[2], Vect2D(0, 1));
  // Two triangles are stored, so index 2 is the first one out of range.
  EXPECT_FALSE(r.GetTriangle(2, out));
}

TEST(TriangulateTest, AppendsToExistingTriangles) {
  PolygonRings r = RingsOf({{{0, 0}, {1, 0}, {0, 1}, {0, 0}}});
  r.triangles.push_back({0, 1, 2});
  ASSERT_TRUE(RunCaptured(r).ok);
  // One triangle was there before the run and the ring adds one, even though both have the same
  // corners.
  EXPECT_EQ(r.triangles.size(), 2u);
}

}  // namespace
}  // namespace tarvo::triangle
