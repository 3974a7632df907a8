#include "triangle/cdt/InsertionOrder.h"

#include <algorithm>
#include <bit>
#include <memory>
#include <utility>

#include "triangle/KeySort.h"

namespace tarvo::triangle::cdt {

namespace {

// The curve's finest grid has n/32 to n/16 cells along each side, at least
// 8192: points along a ring then fill its cells about as densely at every
// size. In a fixed grid a million points along the sides of a rectangle
// crowd 30 to a cell, and the curve, which visits a row of cells in
// stretches, leaves gaps that the walks of the next round must cross (fans
// of long thin triangles, hundreds of steps each). Much finer grids cost
// more than they save (measured on stars and collinear runs).
constexpr int kMinOrder = 13;
constexpr size_t kFirstRound = 64;
// Bits of a point's round: rounds number at most bit_width(n / 64) < 32.
constexpr int kRoundBits = 5;

// Position of the cell (x, y) along the curve of 2^order x 2^order cells.
uint64_t HilbertIndex(uint32_t x, uint32_t y, int order) {
  const uint32_t n = 1u << order;
  uint64_t d = 0;
  for (uint32_t s = n >> 1; s > 0; s >>= 1) {
    const uint32_t rx = (x & s) ? 1 : 0;
    const uint32_t ry = (y & s) ? 1 : 0;
    d += uint64_t{s} * s * ((3 * rx) ^ ry);
    if (ry == 0) {  // rotate the quadrant
      if (rx == 1) {
        x = n - 1 - x;
        y = n - 1 - y;
      }
      std::swap(x, y);
    }
  }
  return d;
}

// A well-mixed 64-bit value of x (the finaliser of splitmix64).
uint64_t Mix(uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

}  // namespace


std::vector<int32_t> InsertionOrder(const std::vector<Vect2D>& points,
                                    const std::vector<int32_t>& chosen) {
  if (chosen.empty()) return {};
  double xmin = points[chosen[0]].x, xmax = xmin, ymin = points[chosen[0]].y, ymax = ymin;
  for (int32_t i : chosen) {
    xmin = std::min(xmin, points[i].x);
    xmax = std::max(xmax, points[i].x);
    ymin = std::min(ymin, points[i].y);
    ymax = std::max(ymax, points[i].y);
  }
  // Each point's word: its index above its sort key (round, then curve
  // position); the sort by the key keeps equal keys in their order.
  const uint64_t n = chosen.size();
  const int indexBits = std::max(1, static_cast<int>(std::bit_width(points.size() - 1)));
  const int order = std::min(std::max(kMinOrder, static_cast<int>(std::bit_width(n)) - 5),
                             (64 - indexBits - kRoundBits) / 2);
  const int keyBits = kRoundBits + 2 * order;
  const double span = std::max(xmax - xmin, ymax - ymin);
  const double top = static_cast<double>((1u << order) - 1);
  const double scale = span > 0 ? top / span : 0.0;
  const auto cell = [&](double v, double lo) {
    return static_cast<uint32_t>(std::min(std::max((v - lo) * scale, 0.0), top));
  };

  // Rounds [0, 64), [64, 128), [128, 256), ... of a random permutation: a
  // point's round is that of a rank drawn for it by a fixed hash of its
  // place (deterministic, the same on every build; the round sizes come
  // out as expected, without moving the points about). One sort by round,
  // then curve position, gives the order.
  // Both buffers are written before they are read: no clearing.
  const auto words = std::make_unique_for_overwrite<uint64_t[]>(n);
  const auto spare = std::make_unique_for_overwrite<uint64_t[]>(n);
  for (size_t i = 0; i < n; ++i) {
    const Vect2D& p = points[chosen[i]];
    const uint64_t rank = ((Mix(i) >> 32) * n) >> 32;  // uniform in [0, n)
    const uint64_t round = std::bit_width(rank / kFirstRound);
    const uint64_t key =
        (round << (2 * order)) | HilbertIndex(cell(p.x, xmin), cell(p.y, ymin), order);
    words[i] = (static_cast<uint64_t>(chosen[i]) << keyBits) | key;
  }
  const uint64_t* sorted = SortWords(words.get(), spare.get(), n, keyBits);
  std::vector<int32_t> result(n);
  for (size_t i = 0; i < n; ++i) result[i] = static_cast<int32_t>(sorted[i] >> keyBits);
  return result;
}

}  // namespace tarvo::triangle::cdt
