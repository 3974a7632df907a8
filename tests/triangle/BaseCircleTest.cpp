// The refill's in-circle test against one base edge gives the sign of
// exact::InCircle on every point, also where its own filter cannot decide.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "triangle/ExactPredicates.h"
#include "triangle/cdt/BaseCircle.h"

namespace tarvo::triangle {
namespace {

// Every ordered triple of distinct points as a, b, c against every point d.
void ExpectSameSigns(const std::vector<Vect2D>& points, const char* what) {
  for (const Vect2D& a : points) {
    for (const Vect2D& b : points) {
      if (a == b) continue;
      cdt::BaseCircle circle(a, b);
      for (const Vect2D& c : points) {
        if (c == a || c == b) continue;
        circle.Through(c);
        for (const Vect2D& d : points) {
          ASSERT_EQ(circle.InCircle(d), exact::InCircle(a, b, c, d))
              << what << ": " << a.x << "," << a.y << " " << b.x << "," << b.y << " " << c.x
              << "," << c.y << " " << d.x << "," << d.y;
        }
      }
    }
  }
}

TEST(BaseCircleTest, AgreesWithTheExactInCircle) {
  // A grid of device units in millimetres: rows, columns and rectangles of
  // cocircular corners, as collinear runs and grids of holes give them.
  std::vector<Vect2D> grid;
  for (int i = -2; i <= 2; ++i) {
    for (int j = -2; j <= 2; ++j) grid.push_back(Vect2D(1234.5 + i * 0.01, -987.25 + j * 0.01));
  }
  ExpectSameSigns(grid, "grid");

  // Points a few ulps off the unit circle, far from the origin's scale.
  std::vector<Vect2D> nearCircle;
  const double ulp = std::ldexp(1.0, -52);
  for (int k = 0; k < 12; ++k) {
    const double t = 0.5236 * k;
    const double wobble = (k % 3 - 1) * ulp;
    nearCircle.push_back(Vect2D(std::cos(t) * (1 + wobble), std::sin(t) * (1 + wobble)));
  }
  ExpectSameSigns(nearCircle, "near the circle");

  // Plain random points of mixed scales.
  std::mt19937_64 random(3);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  std::vector<Vect2D> scattered;
  for (int k = 0; k < 14; ++k) {
    const double scale = std::ldexp(1.0, static_cast<int>(k % 7) * 6 - 12);
    scattered.push_back(Vect2D(unit(random) * scale, unit(random) * scale));
  }
  ExpectSameSigns(scattered, "scattered");
}

}  // namespace
}  // namespace tarvo::triangle
