/*
 * Presents a caller's points as a ring, borrowing them in place when possible. ReadRing trims
 * closing repeats and lets Measure judge the rest in one pass; only if that fails does it find the
 * cause, refusing a non-finite coordinate or measuring a copy without repeats.
 */
#include "triangle/RingView.h"

#include <cmath>

#include "triangle/SweepStatus.h"

namespace tarvo::triangle {

namespace {

// One pass over the points: finite, integers, repeated, the extremes.
bool Measure(RingView& ring) {
  const Vect2D* v = ring.v;
  bool finite = true, integers = true, repeats = false;
  ring.xlo = ring.xhi = ring.ylo = ring.yhi = 0;
  for (size_t i = 0; i < ring.m; ++i) {
    const Vect2D& p = v[i];
    // x - x is 0 exactly when x is finite.
    finite &= (p.x - p.x == 0) & (p.y - p.y == 0);
    integers &= sweep::Orientation::Integral(p.x) & sweep::Orientation::Integral(p.y);
    repeats |= i > 0 && p == v[i - 1];
    if (p.x < v[ring.xlo].x) ring.xlo = i;
    if (p.x > v[ring.xhi].x) ring.xhi = i;
    if (p.y < v[ring.ylo].y) ring.ylo = i;
    if (p.y > v[ring.yhi].y) ring.yhi = i;
  }
  ring.plain = sweep::Orientation::PlainSuits(v[ring.xlo].x, v[ring.xhi].x, v[ring.ylo].y,
                                              v[ring.yhi].y, integers);
  return finite && !repeats;
}

}  // namespace

bool ReadRing(const Vect2D* points, size_t size, RingView& ring) {
  while (size > 1 && points[size - 1] == points[0]) --size;
  if (size < 3) return false;
  ring.v = points;
  ring.m = size;
  if (Measure(ring)) return true;
  for (size_t i = 0; i < size; ++i) {
    if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y)) return false;
  }
  // Repeated points: the ring without them.
  ring.own.reserve(size);
  for (size_t i = 0; i < size; ++i) {
    // Comparing with the input's predecessor keeps the first of each run: A A B B C becomes A B C.
    if (i == 0 || !(points[i] == points[i - 1])) ring.own.push_back(points[i]);
  }
  // v now points into own, so own must not be resized afterwards.
  ring.v = ring.own.data();
  ring.m = ring.own.size();
  // A B B A passes the earlier size check as A B B but leaves two vertices here. Measuring again
  // is needed because the extremes are indices into the old array.
  return ring.m >= 3 && Measure(ring);
}

}  // namespace tarvo::triangle
