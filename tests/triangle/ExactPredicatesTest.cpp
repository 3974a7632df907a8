// The exact predicates against answers known in closed form, on inputs where
// plain doubles get the sign wrong.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "triangle/ExactPredicates.h"

namespace tarvo::triangle {
namespace {

int Sign(int64_t v) { return (v > 0) - (v < 0); }

// Points a few ulps around (0.5, 0.5) against the line y = x through (12, 12)
// and (24, 24): left of it (counter-clockwise) exactly when y > x.
TEST(ExactPredicatesTest, OrientDecidesNearlyCollinearPointsExactly) {
  const double ulp = std::ldexp(1.0, -53);
  const Vect2D b(12, 12), c(24, 24);
  int naiveWrong = 0;
  for (int i = 0; i < 64; ++i) {
    for (int j = 0; j < 64; ++j) {
      const Vect2D p(0.5 + i * ulp, 0.5 + j * ulp);
      const int expected = Sign(j - i);
      EXPECT_EQ(exact::Orient(p, b, c), expected) << i << " " << j;
      EXPECT_EQ(exact::Orient(b, c, p), expected) << i << " " << j;
      EXPECT_EQ(exact::Orient(c, p, b), expected) << i << " " << j;
      EXPECT_EQ(exact::Orient(b, p, c), -expected) << i << " " << j;
      const double naive = (b.x - p.x) * (c.y - p.y) - (b.y - p.y) * (c.x - p.x);
      if ((naive > 0) - (naive < 0) != expected) ++naiveWrong;
    }
  }
  EXPECT_GT(naiveWrong, 0);  // the cases do need more than the filter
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

TEST(ExactPredicatesTest, InCircleOfPlainCases) {
  const Vect2D a(0, 0), b(2, 0), c(0, 2);  // circle about (1, 1)
  EXPECT_EQ(exact::InCircle(a, b, c, Vect2D(1, 1)), 1);
  EXPECT_EQ(exact::InCircle(a, b, c, Vect2D(2, 2)), 0);
  EXPECT_EQ(exact::InCircle(a, b, c, Vect2D(3, 3)), -1);
  EXPECT_EQ(exact::InCircle(a, b, c, a), 0);
}

}  // namespace
}  // namespace tarvo::triangle
