/*
 * Scales each chosen point to a cell of a square integer grid, turns the cell into one number, its
 * distance along the curve, and sorts the indices by that number. Only indices move; the points
 * are read in place.
 */
#include "triangle/cdt/HilbertOrder.h"

#include <algorithm>
#include <utility>

namespace tarvo::triangle::cdt {

namespace {

constexpr int kOrder = 16;  // a 65536 x 65536 grid

// Position of the cell (x, y) along the curve.
uint64_t HilbertIndex(uint32_t x, uint32_t y) {
  const uint32_t n = 1u << kOrder;
  uint64_t d = 0;
  for (uint32_t s = n >> 1; s > 0; s >>= 1) {
    const uint32_t rx = (x & s) ? 1 : 0;
    const uint32_t ry = (y & s) ? 1 : 0;
    // Quadrants (0,0), (0,1), (1,1), (1,0) come 0th to 3rd along the curve, each s * s cells long:
    // at s = 4, rx = ry = 1 adds 32.
    d += static_cast<uint64_t>(s) * s * ((3 * rx) ^ ry);
    if (ry == 0) {  // rotate the quadrant
      if (rx == 1) {
        // This also flips bits from s upwards, but later rounds test only lower ones.
        x = n - 1 - x;
        y = n - 1 - y;
      }
      std::swap(x, y);
    }
  }
  return d;
}

}  // namespace

std::vector<int32_t> HilbertOrder(const std::vector<Vect2D>& points,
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
  // One scale for both axes keeps cells square; coinciding points give span 0 and all land in cell
  // 0.
  const double scale = span > 0 ? ((1u << kOrder) - 1) / span : 0.0;
  std::vector<std::pair<uint64_t, int32_t>> keyed;
  keyed.reserve(chosen.size());
  for (int32_t i : chosen) {
    const auto cell = [&](double v, double lo) {
      const double c = (v - lo) * scale;
      return static_cast<uint32_t>(std::min(std::max(c, 0.0), double((1u << kOrder) - 1)));
    };
    keyed.emplace_back(HilbertIndex(cell(points[i].x, xmin), cell(points[i].y, ymin)), i);
  }
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<int32_t> order;
  order.reserve(keyed.size());
  for (const auto& k : keyed) order.push_back(k.second);
  return order;
}

}  // namespace tarvo::triangle::cdt
