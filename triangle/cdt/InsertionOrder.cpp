#include "triangle/cdt/InsertionOrder.h"

#include <algorithm>
#include <utility>

namespace tarvo::triangle::cdt {

namespace {

constexpr int kOrder = 16;  // a 65536 x 65536 grid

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

  // Keys in the given order (reading the points in sequence), then a
  // fixed-seed shuffle (xorshift): deterministic, the same on every build.
  std::vector<Keyed> keyed(chosen.size());
  for (size_t i = 0; i < chosen.size(); ++i) {
    const Vect2D& p = points[chosen[i]];
    keyed[i] = {HilbertIndex(cell(p.x, xmin), cell(p.y, ymin)), chosen[i]};
  }
  uint64_t state = 0x9E3779B97F4A7C15ull;
  for (size_t i = keyed.size() - 1; i > 0; --i) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    std::swap(keyed[i], keyed[static_cast<size_t>(state % (i + 1))]);
  }
  // Rounds [0, 64), [64, 128), [128, 256), ...; each along the curve.
  std::vector<Keyed> scratch(keyed.size());
  size_t begin = 0;
  for (size_t end = std::min<size_t>(64, keyed.size());; end = std::min(2 * end, keyed.size())) {
    SortByKey(keyed.data() + begin, scratch.data(), end - begin);
    if (end == keyed.size()) break;
    begin = end;
  }
  std::vector<int32_t> order;
  order.reserve(keyed.size());
  for (const Keyed& k : keyed) order.push_back(k.index);
  return order;
}

}  // namespace tarvo::triangle::cdt
