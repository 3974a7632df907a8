// The exact predicates against answers known in closed form, on inputs where
// plain doubles get the sign wrong.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "triangle/ExactPredicates.h"

namespace tarvo::triangle {
namespace {

int Sign(int64_t v) { return (v > 0) - (v < 0); }

// Points a few ulps around (0.5, 0.5) against the line y = x through b and
// c: left of it (counter-clockwise) exactly when y > x. Far along the line
// the coordinate differences round; near it (within a factor of two) they
// are exact, and the exact products alone must decide.
TEST(ExactPredicatesTest, OrientDecidesNearlyCollinearPointsExactly) {
  const double ulp = std::ldexp(1.0, -53);
  const Vect2D lines[][2] = {{{12, 12}, {24, 24}}, {{0.75, 0.75}, {1, 1}}};
  for (const auto& line : lines) {
    const Vect2D b = line[0], c = line[1];
    int undecided = 0;
    for (int i = 0; i < 64; ++i) {
      for (int j = 0; j < 64; ++j) {
        const Vect2D p(0.5 + i * ulp, 0.5 + j * ulp);
        const int expected = Sign(j - i);
        EXPECT_EQ(exact::Orient(p, b, c), expected) << b.x << ": " << i << " " << j;
        EXPECT_EQ(exact::Orient(b, c, p), expected) << b.x << ": " << i << " " << j;
        EXPECT_EQ(exact::Orient(c, p, b), expected) << b.x << ": " << i << " " << j;
        EXPECT_EQ(exact::Orient(b, p, c), -expected) << b.x << ": " << i << " " << j;
        const double l = (p.x - c.x) * (b.y - c.y), r = (p.y - c.y) * (b.x - c.x);
        if (std::fabs(l - r) <= exact::detail::kOrientBound * (std::fabs(l) + std::fabs(r))) {
          ++undecided;
        }
      }
    }
    EXPECT_GT(undecided, 0) << b.x;  // the cases do need more than the filter
  }
}

TEST(ExactPredicatesTest, OrientOfPlainCases) {
  struct Case {
    Vect2D a, b, c;
    int sign;
  };
  const Case cases[] = {
      {{0, 0}, {1, 0}, {0, 1}, 1},
      {{0, 0}, {0, 1}, {1, 0}, -1},
      {{0, 0}, {1, 1}, {2, 2}, 0},
      {{0, 0}, {0, 0}, {5, 7}, 0},
      {{1e15, 1e15}, {1e15 + 1, 1e15 + 1}, {1e15 + 2, 1e15 + 2}, 0},
      {{9007199254740992.0, 0}, {0, 1}, {1, 1}, -1},  // -2^53 - 1 + 2^53
      {{-3e-150, 0}, {3e-150, 0}, {0, 1e-150}, 1},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(exact::Orient(k.a, k.b, k.c), k.sign)
        << k.a.x << "," << k.a.y << " " << k.b.x << "," << k.b.y << " " << k.c.x << "," << k.c.y;
  }
}

// d a few units of 2^-40 away from a point of the circle x^2 + y^2 = 25^2
// through (25, 0), (7, 24), (-15, 20), all moved far from the origin. d is
// inside exactly when 2 (k x + j y) 2^40 + k^2 + j^2 < 0.
TEST(ExactPredicatesTest, InCircleDecidesNearlyCocircularPointsExactly) {
  const double step = std::ldexp(1.0, -40);
  const double shift = 1000.0;
  const Vect2D a(shift + 25, shift), b(shift + 7, shift + 24), c(shift - 15, shift + 20);
  const int64_t on[][2] = {{-24, 7}, {20, -15}, {0, -25}, {-25, 0}};
  int decided = 0;
  for (const auto& p : on) {
    for (int k = -6; k <= 6; ++k) {
      for (int j = -6; j <= 6; ++j) {
        const Vect2D d(shift + p[0] + k * step, shift + p[1] + j * step);
        const int64_t lifted =
            2 * (k * p[0] + j * p[1]) * (int64_t{1} << 40) + int64_t{k} * k + int64_t{j} * j;
        const int expected = -Sign(lifted);
        ASSERT_EQ(exact::InCircle(a, b, c, d), expected) << p[0] << "," << p[1] << " " << k << j;
        EXPECT_EQ(exact::InCircle(b, c, a, d), expected);
        EXPECT_EQ(exact::InCircle(b, a, c, d), -expected);  // clockwise: sign flips
        ++decided;
      }
    }
  }
  EXPECT_EQ(decided, 4 * 13 * 13);
}

// The circle of radius R = 25 * 2^20 about the origin through (R, 0),
// (7, 24) * 2^20 and (-15, 20) * 2^20; d = (j * 2^-60, -R + i * 2^-28)
// is i ulps of R from its lowest point and a sliver to the side. With
// j != 0 the differences against d round, with j == 0 they are exact; the
// determinant is far below the filter's error bound. |d|^2 - R^2 =
// j^2 2^-120 - 2 R i 2^-28 + i^2 2^-56: inside for i > 0, outside for
// i < 0, and for i == 0 outside unless j == 0 (on it).
TEST(ExactPredicatesTest, InCircleDecidesWithRoundedAndExactDifferences) {
  const double unit = std::ldexp(1.0, 20);
  const Vect2D a(25 * unit, 0), b(7 * unit, 24 * unit), c(-15 * unit, 20 * unit);
  for (int i = -4; i <= 4; ++i) {
    for (int j = -4; j <= 4; ++j) {
      const Vect2D d(j * std::ldexp(1.0, -60), -25 * unit + i * std::ldexp(1.0, -28));
      const int expected = i > 0 ? 1 : (i < 0 || j != 0 ? -1 : 0);
      EXPECT_EQ(exact::InCircle(a, b, c, d), expected) << i << " " << j;
      EXPECT_EQ(exact::InCircle(c, a, b, d), expected) << i << " " << j;
      EXPECT_EQ(exact::InCircle(a, c, b, d), -expected) << i << " " << j;
    }
  }
}

// Corners of axis-parallel rectangles in drawing millimetres (multiples of
// 0.01 that doubles do not hold exactly) are exactly cocircular; the fourth
// corner moved by one ulp left or right is outside or inside.
TEST(ExactPredicatesTest, InCircleOfRectangleCornersAndTheirNeighbours) {
  const double xs[][2] = {{-123.45, 678.91}, {0.01, 0.03}, {-20000.0, 19999.99}};
  const double ys[][2] = {{-0.07, 0.11}, {4567.89, 4567.9}, {-1e4, 3.33}};
  for (const auto& x : xs) {
    for (const auto& y : ys) {
      const Vect2D a(x[0], y[0]), b(x[1], y[0]), c(x[1], y[1]);
      const Vect2D d(x[0], y[1]);
      const Vect2D left(std::nextafter(x[0], -1e300), y[1]);
      const Vect2D right(std::nextafter(x[0], 1e300), y[1]);
      EXPECT_EQ(exact::InCircle(a, b, c, d), 0) << x[0] << " " << y[0];
      EXPECT_EQ(exact::InCircle(b, c, d, a), 0) << x[0] << " " << y[0];
      EXPECT_EQ(exact::InCircle(a, b, c, b), 0) << x[0] << " " << y[0];
      EXPECT_EQ(exact::InCircle(a, b, c, left), -1) << x[0] << " " << y[0];
      EXPECT_EQ(exact::InCircle(a, b, c, right), 1) << x[0] << " " << y[0];
    }
  }
}

TEST(ExactPredicatesTest, InCircleOfPlainCases) {
  const Vect2D a(0, 0), b(2, 0), c(0, 2);  // circle about (1, 1)
  EXPECT_EQ(exact::InCircle(a, b, c, Vect2D(1, 1)), 1);
  EXPECT_EQ(exact::InCircle(a, b, c, Vect2D(2, 2)), 0);
  EXPECT_EQ(exact::InCircle(a, b, c, Vect2D(3, 3)), -1);
  EXPECT_EQ(exact::InCircle(a, b, c, a), 0);
}

}  // namespace
}  // namespace tarvo::triangle
