#include "triangle/cdt/InsertionOrder.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace tarvo::triangle::cdt {

namespace {

// Curve positions take kOrder * 2 bits, the round the bits above them.
constexpr int kOrder = 13;  // an 8192 x 8192 grid
constexpr int kRoundShift = 2 * kOrder;
constexpr size_t kFirstRound = 64;

// Position of the cell (x, y) along the curve.
uint32_t HilbertIndex(uint32_t x, uint32_t y) {
  const uint32_t n = 1u << kOrder;
  uint32_t d = 0;
  for (uint32_t s = n >> 1; s > 0; s >>= 1) {
    const uint32_t rx = (x & s) ? 1 : 0;
    const uint32_t ry = (y & s) ? 1 : 0;
    d += s * s * ((3 * rx) ^ ry);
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

struct Keyed {
  uint32_t key;
  int32_t index;
};

// Stable radix sort of n entries by key, eight bits a pass.
void SortByKey(Keyed* data, Keyed* scratch, size_t n) {
  Keyed* from = data;
  Keyed* to = scratch;
  for (int shift = 0; shift < 32; shift += 8) {
    size_t count[257] = {};
    for (size_t i = 0; i < n; ++i) ++count[((from[i].key >> shift) & 0xFF) + 1];
    for (int b = 0; b < 256; ++b) count[b + 1] += count[b];
    for (size_t i = 0; i < n; ++i) to[count[(from[i].key >> shift) & 0xFF]++] = from[i];
    std::swap(from, to);
  }
  // Four passes: the sorted entries are back in data.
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
  const double span = std::max(xmax - xmin, ymax - ymin);
  const double top = static_cast<double>((1u << kOrder) - 1);
  const double scale = span > 0 ? top / span : 0.0;
  const auto cell = [&](double v, double lo) {
    return static_cast<uint32_t>(std::min(std::max((v - lo) * scale, 0.0), top));
  };

  // Rounds [0, 64), [64, 128), [128, 256), ... of a random permutation: a
  // point's round is that of a rank drawn for it by a fixed hash of its
  // place (deterministic, the same on every build; the round sizes come
  // out as expected, without moving the points about). One sort by round,
  // then curve position, gives the order.
  const uint64_t n = chosen.size();
  std::vector<Keyed> keyed(chosen.size());
  for (size_t i = 0; i < chosen.size(); ++i) {
    const Vect2D& p = points[chosen[i]];
    const uint64_t rank = ((Mix(i) >> 32) * n) >> 32;  // uniform in [0, n)
    const uint32_t round = static_cast<uint32_t>(std::bit_width(rank / kFirstRound));
    keyed[i] = {(round << kRoundShift) | HilbertIndex(cell(p.x, xmin), cell(p.y, ymin)),
                chosen[i]};
  }
  std::vector<Keyed> scratch(keyed.size());
  SortByKey(keyed.data(), scratch.data(), keyed.size());
  std::vector<int32_t> order;
  order.reserve(keyed.size());
  for (const Keyed& k : keyed) order.push_back(k.index);
  return order;
}

}  // namespace tarvo::triangle::cdt
