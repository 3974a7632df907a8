#include "triangle/cdt/InsertionOrder.h"

#include <algorithm>
#include <bit>
#include <memory>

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

// The curve is placed level by level from the top. What is left to place
// lies in a copy of the whole curve under one of four transforms, which
// commute: none, transposed (state bit 1), mirrored in both axes (bit 2).
// one[state][x bit * 2 + y bit] holds the quadrant's place along the curve
// in its low two bits and the next state above them; four[state] the same
// for four levels at once (the four x bits, then the four y bits, high
// before low: eight bits of place, the state above), so that a point costs
// a few look-ups in a table of 2 KiB and no branch.
struct LevelTables {
  uint8_t one[4][4];
  uint16_t four[4][256];
};

constexpr LevelTables MakeLevelTables() {
  LevelTables t{};
  for (int state = 0; state < 4; ++state) {
    for (int q = 0; q < 4; ++q) {
      int rx = q >> 1, ry = q & 1;
      if (state & 2) {
        rx ^= 1;
        ry ^= 1;
      }
      if (state & 1) {
        const int swap = rx;
        rx = ry;
        ry = swap;
      }
      // Below the quadrants (0, 0) and (1, 0) the curve turns: transposed,
      // and in the second also mirrored.
      const int turn = ry == 0 ? (1 | (rx == 1 ? 2 : 0)) : 0;
      t.one[state][q] = static_cast<uint8_t>(((3 * rx) ^ ry) | ((state ^ turn) << 2));
    }
  }
  for (int state = 0; state < 4; ++state) {
    for (int q = 0; q < 256; ++q) {
      int at = state, place = 0;
      for (int level = 3; level >= 0; --level) {
        const int bits = ((q >> (4 + level)) & 1) << 1 | ((q >> level) & 1);
        const uint8_t e = t.one[at][bits];
        place = place << 2 | (e & 3);
        at = e >> 2;
      }
      t.four[state][q] = static_cast<uint16_t>(place | (at << 8));
    }
  }
  return t;
}

constexpr LevelTables kLevels = MakeLevelTables();

inline uint64_t CurvePosition(uint32_t x, uint32_t y, int order) {
  uint64_t d = 0;
  unsigned state = 0;
  unsigned level = static_cast<unsigned>(order);
  for (unsigned lead = level & 3; lead > 0; --lead) {
    --level;
    const uint8_t e = kLevels.one[state][((x >> level) & 1) << 1 | ((y >> level) & 1)];
    d = d << 2 | (e & 3);
    state = e >> 2;
  }
  while (level > 0) {
    level -= 4;
    const uint16_t e = kLevels.four[state][((x >> level) & 15) << 4 | ((y >> level) & 15)];
    d = d << 8 | (e & 255);
    state = e >> 8;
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

uint64_t HilbertIndex(uint32_t x, uint32_t y, int order) { return CurvePosition(x, y, order); }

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
        (round << (2 * order)) | CurvePosition(cell(p.x, xmin), cell(p.y, ymin), order);
    words[i] = (static_cast<uint64_t>(chosen[i]) << keyBits) | key;
  }
  const uint64_t* sorted = SortWords(words.get(), spare.get(), n, keyBits);
  std::vector<int32_t> result(n);
  for (size_t i = 0; i < n; ++i) result[i] = static_cast<int32_t>(sorted[i] >> keyBits);
  return result;
}

}  // namespace tarvo::triangle::cdt
