#include <gtest/gtest.h>

#include "triangle/Predicates.h"

namespace tarvo::triangle {
namespace {

TEST(PredicatesTest, PointLessMergesWithinTheTolerance) {
  struct Case {
    Vect2D a, b;
    bool less, greater;
  };
  const Case cases[] = {
      {{0, 0}, {1e-13, -1e-13}, false, false},  // one key
      {{0, 0}, {2e-12, 0}, true, false},
      {{0, 0}, {1e-12, 0}, false, false},  // exactly the tolerance apart: equal
      {{0, 0}, {0, 2e-12}, true, false},   // x equal within tolerance: y decides
      {{5, 0}, {0, 7}, false, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PointLess(c.a, c.b), c.less) << c.b.x << "," << c.b.y;
    EXPECT_EQ(PointLess(c.b, c.a), c.greater) << c.b.x << "," << c.b.y;
  }
}

TEST(PredicatesTest, CircumcentreOfFlatTrianglesLeavesTheCentre) {
  Vect2D c(7, 9);
  EXPECT_TRUE(Circumcentre({0, 0}, {1, 1}, {2, 2}, c));
  EXPECT_TRUE(Circumcentre({0, 0}, {1e-7, 0}, {0, 1e-7}, c));
  EXPECT_EQ(c, Vect2D(7, 9));
  EXPECT_FALSE(Circumcentre({0, 0}, {2, 0}, {0, 2}, c));
  EXPECT_DOUBLE_EQ(c.x, 1.0);
  EXPECT_DOUBLE_EQ(c.y, 1.0);
}

TEST(PredicatesTest, InCircleIsStrict) {
  const Vect2D c(0, 0), p0(1, 0);
  EXPECT_FALSE(InCircle(c, p0, {0, 1}));  // on the circle
  EXPECT_FALSE(InCircle(c, p0, {-1, 0}));
  EXPECT_TRUE(InCircle(c, p0, {0.5, 0.5}));
  EXPECT_FALSE(InCircle(c, p0, {1, 1}));
}

TEST(PredicatesTest, AreaCentroidAndFlatness) {
  EXPECT_DOUBLE_EQ(TwiceArea({0, 0}, {2, 0}, {0, 3}), 6.0);
  EXPECT_DOUBLE_EQ(SignedArea({0, 0}, {0, 3}, {2, 0}), -3.0);
  EXPECT_TRUE(IsFlat({0, 0}, {1e-9, 0}, {0, 1e-8}));   // twice area 1e-17
  EXPECT_FALSE(IsFlat({0, 0}, {1e-8, 0}, {0, 1e-7}));  // 1e-15
  const Vect2D g = Centroid({0, 0}, {3, 0}, {0, 3});
  EXPECT_EQ(g, Vect2D(3 * (1.0 / 3.0), 3 * (1.0 / 3.0)));
  EXPECT_DOUBLE_EQ(Distance({0, 0}, {3, 4}), 5.0);
}

TEST(PredicatesTest, BeyondEdgeIsTheStrictRightSide) {
  const Vect2D a(0, 0), b(2, 0);
  EXPECT_TRUE(BeyondEdge({1, -1e-9}, a, b));
  EXPECT_FALSE(BeyondEdge({1, 0}, a, b));  // on the edge
  EXPECT_FALSE(BeyondEdge({5, 0}, a, b));  // on its line
  EXPECT_FALSE(BeyondEdge({1, 1}, a, b));
}

TEST(PredicatesTest, OppositeConeExcludesItsRaysAndItsApex) {
  // Triangle A, B, V counter-clockwise; the cone opens above V.
  const Vect2D a(-1, 0), b(1, 0), v(0, 1);
  EXPECT_TRUE(InOppositeCone(v, a, b, {0, 3}));
  EXPECT_FALSE(InOppositeCone(v, a, b, {0, 0.5}));  // inside the triangle
  EXPECT_FALSE(InOppositeCone(v, a, b, {1, 2}));    // on the ray from A through V
  EXPECT_FALSE(InOppositeCone(v, a, b, {-1, 2}));   // on the ray from B through V
  EXPECT_FALSE(InOppositeCone(v, a, b, v));         // the apex itself
  EXPECT_FALSE(InOppositeCone(v, a, b, {3, 1.5}));  // beside the cone
  EXPECT_TRUE(InOppositeCone(v, a, b, {0.99, 2}));
}

TEST(PredicatesTest, SegmentsCrossOnlyProperly) {
  const Vect2D s0(0, 0), s1(4, 0);
  struct Case {
    Vect2D e0, e1;
    bool cross;
    const char* what;
  };
  const Case cases[] = {
      {{2, -1}, {2, 1}, true, "proper crossing"},
      {{0, -1}, {0, 1}, false, "through S0 (u = 0)"},
      {{4, -1}, {4, 1}, false, "through S1 (u = L)"},
      {{0, 1}, {4, 1}, false, "parallel"},
      {{5, -1}, {5, 1}, false, "beyond S1"},
      {{2, 0}, {3, 2}, true, "one end on S0S1, the other off the line"},
      {{2, 1}, {3, 2}, false, "both ends on one side"},
  };
  for (const Case& c : cases) EXPECT_EQ(SegmentsCross(s0, s1, c.e0, c.e1), c.cross) << c.what;
}

}  // namespace
}  // namespace tarvo::triangle
