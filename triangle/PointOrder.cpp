#include "triangle/PointOrder.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "triangle/KeySort.h"

namespace tarvo::triangle {

namespace {

// Maps [lo, hi] onto keys of the given bits. Subtracting, scaling and
// truncating never reverse two values, so a smaller key means a smaller
// value; equal keys may hold different values (closer than the extent over
// the number of keys).
struct Scale {
  double lo = 0, factor = 0, top = 0;
  Scale(double min, double max, int bits) : lo(min), top(std::ldexp(1.0, bits) - 1) {
    if (max > min) factor = top / (max - min);
  }
  uint64_t operator()(double v) const {
    return static_cast<uint64_t>(std::min((v - lo) * factor, top));
  }
};

}  // namespace

std::vector<uint32_t> PointOrder(const std::vector<Vect2D>& points) {
  const size_t n = points.size();
  std::vector<uint32_t> order(n);
  if (n == 0) return order;
  const auto less = [&](uint32_t a, uint32_t b) {
    const Vect2D& p = points[a];
    const Vect2D& q = points[b];
    if (p.x != q.x) return p.x < q.x;
    return p.y < q.y;
  };
  double xmin = points[0].x, xmax = xmin, ymin = points[0].y, ymax = ymin;
  for (const Vect2D& p : points) {
    xmin = std::min(xmin, p.x);
    xmax = std::max(xmax, p.x);
    ymin = std::min(ymin, p.y);
    ymax = std::max(ymax, p.y);
  }
  if (!std::isfinite(xmax - xmin) || !std::isfinite(ymax - ymin)) {
    for (size_t i = 0; i < n; ++i) order[i] = static_cast<uint32_t>(i);
    std::stable_sort(order.begin(), order.end(), less);
    return order;
  }
  // Sorted by the keys of x, then of y; then every run of equal keys that
  // holds different values is put right by comparing the points themselves.
  // A few more key values than points: the runs stay short, and the sort
  // needs fewer passes than for full 32-bit keys. Each point is one word,
  // its position above its keys: sorting the words by the keys keeps equal
  // keys in the points' order.
  int positionBits = 1;
  while (positionBits < 32 && (uint64_t{1} << positionBits) < n) ++positionBits;
  int bits = 8;
  while (bits < 32 && (size_t{1} << (bits - 2)) < n) ++bits;
  bits = std::min(bits, (64 - positionBits) / 2);
  const int keyBits = 2 * bits;
  const Scale sx(xmin, xmax, bits), sy(ymin, ymax, bits);
  const auto words = std::make_unique_for_overwrite<uint64_t[]>(n);
  const auto spare = std::make_unique_for_overwrite<uint64_t[]>(n);
  for (size_t i = 0; i < n; ++i) {
    words[i] = uint64_t{i} << keyBits | sx(points[i].x) << bits | sy(points[i].y);
  }
  const uint64_t* sorted = SortWords(words.get(), spare.get(), n, keyBits);
  for (size_t i = 0; i < n; ++i) order[i] = static_cast<uint32_t>(sorted[i] >> keyBits);
  const uint64_t keysMask = (uint64_t{1} << keyBits) - 1;
  const auto xKey = [&](size_t i) { return (sorted[i] & keysMask) >> bits; };
  const auto keys = [&](size_t i) { return sorted[i] & keysMask; };
  // Only runs of equal x keys read their points, in the sorted (scattered)
  // order, which in a mesh larger than the cache waits on memory at every
  // read: such points are fetched some entries ahead.
  constexpr size_t kAhead = 16;
  size_t fetched = 0;
  const auto fetchUpTo = [&](size_t end) {
    for (end = std::min(end, n - 1); fetched < end; ++fetched) {
      if (xKey(fetched) == xKey(fetched + 1)) {
        __builtin_prefetch(&points[order[fetched]]);
        __builtin_prefetch(&points[order[fetched + 1]]);
      }
    }
  };
  for (size_t begin = 0; begin < n;) {
    fetchUpTo(begin + kAhead);
    // A run of equal x keys: one x value, or the exact order must decide.
    size_t end = begin + 1;
    bool oneX = true;
    while (end < n && xKey(end) == xKey(begin)) {
      fetchUpTo(end + kAhead);
      oneX = oneX && points[order[end]].x == points[order[begin]].x;
      ++end;
    }
    if (!oneX) {
      std::stable_sort(order.begin() + begin, order.begin() + end, less);
    } else {
      for (size_t b = begin; b < end;) {
        size_t e = b + 1;
        bool oneY = true;
        while (e < end && keys(e) == keys(b)) {
          oneY = oneY && points[order[e]].y == points[order[b]].y;
          ++e;
        }
        if (!oneY) std::stable_sort(order.begin() + b, order.begin() + e, less);
        b = e;
      }
    }
    begin = end;
  }
  return order;
}

}  // namespace tarvo::triangle
