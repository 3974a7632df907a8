// The radix order of points against a comparison sort of the same points.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <random>
#include <vector>

#include "triangle/PointOrder.h"

namespace tarvo::triangle {
namespace {

// Sorts indices by x and then y, comparing exactly, without a tolerance. Equal points keep their
// input order, and -0.0 counts as equal to 0.0: (1, 0), (0, 5), (1, 0) gives 1, 0, 2.
std::vector<uint32_t> Reference(const std::vector<Vect2D>& points) {
  std::vector<uint32_t> order(points.size());
  std::iota(order.begin(), order.end(), 0u);
  std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
    if (points[a].x != points[b].x) return points[a].x < points[b].x;
    return points[a].y < points[b].y;
  });
  return order;
}

TEST(PointOrderTest, MatchesAStableLexicographicSort) {
  std::mt19937 random(7);
  struct Case {
    const char* name;
    double (*coordinate)(std::mt19937&);
  };
  const Case cases[] = {
      {"small integers, many repeats",
       [](std::mt19937& r) { return static_cast<double>(static_cast<int>(r() % 21) - 10); }},
      {"32-bit extremes",
       [](std::mt19937& r) {
         const double ends[] = {-2147483648.0, 2147483647.0, 0.0, -1.0};
         return r() % 2 ? ends[r() % 4] : static_cast<double>(static_cast<int32_t>(r()));
       }},
      {"signed zeros and fractions",
       [](std::mt19937& r) {
         const double values[] = {-0.0, 0.0, 0.5, -0.5, 1e-300, -3.0, 3.0, 4294967296.0};
         return values[r() % 8];
       }},
      {"wide doubles",
       [](std::mt19937& r) {
         return std::ldexp(static_cast<double>(static_cast<int32_t>(r())),
                           static_cast<int>(r() % 200) - 100);
       }},
      {"an extent beyond the doubles",
       [](std::mt19937& r) {
         // 1.7e308 minus -1.7e308 overflows to infinity, so a plain subtraction cannot give the
         // extent of these points.
         const double values[] = {-1.7e308, 1.7e308, 0.0, 1.0, -2.5};
         return values[r() % 5];
       }},
  };
  for (const Case& c : cases) {
    // Past 2^20 points the keys give up bits to the position in each word.
    for (size_t n : {0u, 1u, 2u, 17u, 5000u, 1100000u}) {
      std::vector<Vect2D> points(n);
      // The compiler chooses which of the two arguments is evaluated first, so x and y may trade
      // places between builds; both sorts get the same points either way.
      for (Vect2D& p : points) p = Vect2D(c.coordinate(random), c.coordinate(random));
      // Indices are compared, not points, so a wrong order among equal points fails too: the small
      // integers allow only 441 different points, and 5000 must repeat.
      EXPECT_EQ(PointOrder(points), Reference(points)) << c.name << ", " << n << " points";
    }
  }
}

}  // namespace
}  // namespace tarvo::triangle
