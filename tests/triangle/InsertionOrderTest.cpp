// The robust route's insertion order: every chosen point exactly once, and
// the same order again from the same input, at sizes on both sides of the
// one where the spatial curve turns finer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "triangle/Vect2D.h"
#include "triangle/cdt/InsertionOrder.h"

namespace tarvo::triangle {
namespace {

TEST(InsertionOrderTest, EveryChosenPointOnceAndTheSameOrderAgain) {
  for (int n : {1, 2, 3, 64, 65, 5000, 262144, 300000}) {
    // Points along the sides of a rectangle, many on one line; every other
    // one is chosen, last first, so that indices run above the number
    // chosen and out of order.
    std::vector<Vect2D> points;
    const int side = std::max(1, n / 2);
    for (int i = 0; i < 2 * n; ++i) {
      const double t = static_cast<double>(i % side) / side;
      switch ((i / side) % 4) {
        case 0: points.push_back(Vect2D(2e4 * t, 0)); break;
        case 1: points.push_back(Vect2D(2e4, 1e4 * t)); break;
        case 2: points.push_back(Vect2D(2e4 * (1 - t), 1e4)); break;
        default: points.push_back(Vect2D(0, 1e4 * (1 - t))); break;
      }
    }
    std::vector<int32_t> chosen;
    for (int i = 2 * n - 1; i >= 0; i -= 2) chosen.push_back(i);
    const std::vector<int32_t> order = cdt::InsertionOrder(points, chosen);
    EXPECT_EQ(order, cdt::InsertionOrder(points, chosen)) << n;
    std::vector<int32_t> got = order, want = chosen;
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want) << n;
  }
}

}  // namespace
}  // namespace tarvo::triangle
