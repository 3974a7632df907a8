#include "triangle/PointOrder.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tarvo::triangle {

namespace {

// Stable LSD radix sort of words by their bytes from `low` up, eight bits a
// pass; a byte that every word shares costs no pass.
void SortWords(std::vector<uint64_t>& from, int low) {
  const size_t n = from.size();
  std::vector<uint32_t> counts(8 * 256, 0);
  for (const uint64_t w : from) {
    for (int b = low; b < 8; ++b) ++counts[b * 256 + ((w >> (8 * b)) & 0xFF)];
  }
  std::vector<uint64_t> to(n);
  for (int b = low; b < 8; ++b) {
    uint32_t* count = &counts[static_cast<size_t>(b) * 256];
    const int shift = 8 * b;
    if (count[(from[0] >> shift) & 0xFF] == n) continue;  // one value: no change
    uint32_t sum = 0;
    for (int v = 0; v < 256; ++v) {
      const uint32_t c = count[v];
      count[v] = sum;
      sum += c;
    }
    for (const uint64_t w : from) to[count[(w >> shift) & 0xFF]++] = w;
    std::swap(from, to);
  }
}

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
  // its keys above its position: sorting the words sorts by the keys, and
  // equal keys keep the points' order.
  int positionBits = 1;
  while (positionBits < 32 && (uint64_t{1} << positionBits) < n) ++positionBits;
  int bits = 8;
  while (bits < 32 && (size_t{1} << (bits - 2)) < n) ++bits;
  bits = std::min(bits, (64 - positionBits) / 2);
  const Scale sx(xmin, xmax, bits), sy(ymin, ymax, bits);
  std::vector<uint64_t> words(n);
  for (size_t i = 0; i < n; ++i) {
    const uint64_t key = (sx(points[i].x) << bits) | sy(points[i].y);
    words[i] = key << positionBits | i;
  }
  SortWords(words, positionBits / 8);
  const uint64_t positionMask = (uint64_t{1} << positionBits) - 1;
  const int xShift = positionBits + bits;
  for (size_t i = 0; i < n; ++i) order[i] = static_cast<uint32_t>(words[i] & positionMask);
  for (size_t begin = 0; begin < n;) {
    // A run of equal x keys: one x value, or the exact order must decide.
    size_t end = begin + 1;
    bool oneX = true;
    while (end < n && words[end] >> xShift == words[begin] >> xShift) {
      oneX = oneX && points[order[end]].x == points[order[begin]].x;
      ++end;
    }
    if (!oneX) {
      std::stable_sort(order.begin() + begin, order.begin() + end, less);
    } else {
      for (size_t b = begin; b < end;) {
        size_t e = b + 1;
        bool oneY = true;
        while (e < end && words[e] >> positionBits == words[b] >> positionBits) {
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
