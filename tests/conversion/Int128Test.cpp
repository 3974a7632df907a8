// The 128-bit integer behind the exact tests of the scan-line sweep.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "conversion/Int128.h"

namespace tarvo::conversion {
namespace {

TEST(Int128, ProductsOfDeviceCoordinatesAreExact) {
  // 2^50 · 2^50 = 2^100 needs more than 64 bits, yet it is a single bit, so a double holds it
  // exactly and == is a fair comparison.
  const Int128 big = Int128(int64_t{1} << 50) * Int128(int64_t{1} << 50);
  EXPECT_EQ(big.ToDouble(), std::ldexp(1.0, 100));
  EXPECT_EQ((-big).ToDouble(), -std::ldexp(1.0, 100));
  // Products beyond 64 bits keep their last unit: x·y − x·(y − 1) = x.
  const int64_t x = (int64_t{1} << 33) - 7, y = -((int64_t{1} << 40) + 11);
  const Int128 a = Int128(x) * Int128(y) * Int128(int64_t{3} << 30);
  const Int128 b = Int128(x) * Int128(y - 1) * Int128(int64_t{3} << 30);
  EXPECT_EQ(a - b, Int128(x) * Int128(int64_t{3} << 30));
  // x is positive and y negative, so y - 1 makes the product more negative.
  EXPECT_TRUE(b < a);
  EXPECT_TRUE(a.Negative());
  EXPECT_EQ(Int128(x) * Int128(0), Int128(0));
  EXPECT_EQ(Int128(-1) * Int128(-1), Int128(1));
  EXPECT_EQ((Int128(-5) - Int128(7)).Sign(), -1);
  EXPECT_EQ(Int128(0).Sign(), 0);
}

TEST(Int128, QuotientsRoundOnceAndKeepWholeNumbers) {
  struct Case {
    Int128 num, den;
    double quotient;
  };
  const Int128 scale = Int128(int64_t{1} << 40) * Int128(int64_t{1} << 40);  // 2^80
  const Case cases[] = {
      {7, 2, 3.5},
      {-7, 2, -3.5},
      {Int128(100) * scale, scale, 100.0},
      {Int128(-2147483647) * scale, scale, -2147483647.0},
      {Int128(1) + Int128(3) * scale, scale, 3.0},  // 3 + 2^-80 rounds to 3
      {Int128(2) * scale + scale - Int128(1), scale, 3.0},
      {1, 3, 1.0 / 3.0},
  };
  // Exact equality is intended: a quotient rounded twice could miss by the last bit, which a
  // tolerance would hide.
  for (const Case& c : cases) EXPECT_EQ(RoundedQuotient(c.num, c.den), c.quotient);
}

}  // namespace
}  // namespace tarvo::conversion
