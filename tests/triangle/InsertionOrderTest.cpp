// The robust route's insertion order: the curve's positions against the
// textbook walk down its levels; every chosen point exactly once, and the
// same order again from the same input, at sizes on both sides of the one
// where the spatial curve turns finer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "triangle/Vect2D.h"
#include "triangle/cdt/InsertionOrder.h"

namespace tarvo::triangle {
namespace {

// The textbook conversion, one level a step, rotating the coordinates.
uint64_t TextbookHilbert(uint32_t x, uint32_t y, int order) {
  const uint32_t n = 1u << order;
  uint64_t d = 0;
  for (uint32_t s = n >> 1; s > 0; s >>= 1) {
    const uint32_t rx = (x & s) ? 1 : 0;
    const uint32_t ry = (y & s) ? 1 : 0;
    d += uint64_t{s} * s * ((3 * rx) ^ ry);
    if (ry == 0) {
      if (rx == 1) {
        x = n - 1 - x;
        y = n - 1 - y;
      }
      std::swap(x, y);
    }
  }
  return d;
}

TEST(InsertionOrderTest, CurvePositionsAsTheTextbookGivesThem) {
  // Every cell of the small curves (odd and even orders), then cells drawn
  // at random and the corners on the orders in use.
  for (int order = 1; order <= 6; ++order) {
    const uint32_t n = 1u << order;
    for (uint32_t x = 0; x < n; ++x) {
      for (uint32_t y = 0; y < n; ++y) {
        ASSERT_EQ(cdt::HilbertIndex(x, y, order), TextbookHilbert(x, y, order))
            << order << ": " << x << ", " << y;
      }
    }
  }
  uint64_t state = 12345;
  for (int order = 13; order <= 20; ++order) {
    const uint32_t top = (1u << order) - 1;
    for (int i = 0; i < 20000; ++i) {
      state = state * 6364136223846793005ull + 1442695040888963407ull;
      const uint32_t x = static_cast<uint32_t>(state >> 40) & top;
      const uint32_t y = static_cast<uint32_t>(state >> 20) & top;
      ASSERT_EQ(cdt::HilbertIndex(x, y, order), TextbookHilbert(x, y, order))
          << order << ": " << x << ", " << y;
    }
    for (uint32_t x : {0u, top}) {
      for (uint32_t y : {0u, top}) {
        EXPECT_EQ(cdt::HilbertIndex(x, y, order), TextbookHilbert(x, y, order)) << order;
      }
    }
  }
}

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
