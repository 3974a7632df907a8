/*
 * Stateless geometric tests in double arithmetic. Orientation, area and flatness all rest on one
 * cross product, while the circle test needs the centre that Circumcentre writes, which is set
 * only when that function returns false.
 */
#include "triangle/Predicates.h"

#include <cmath>

namespace tarvo::triangle {

bool PointLess(const Vect2D& a, const Vect2D& b) {
  // y decides only once x agrees within the tolerance: (0, 5) and (1e-13, 3) tie in x, so the
  // second is the smaller.
  if (std::fabs(a.x - b.x) > kPointTolerance) return a.x + kPointTolerance < b.x;
  if (std::fabs(a.y - b.y) > kPointTolerance) return a.y + kPointTolerance < b.y;
  return false;
}

double Distance(const Vect2D& a, const Vect2D& b) {
  const Vect2D d = a - b;
  return std::sqrt(d.x * d.x + d.y * d.y);
}

double TwiceArea(const Vect2D& p0, const Vect2D& p1, const Vect2D& p2) {
  return Cross(p1 - p0, p2 - p0);
}

double SignedArea(const Vect2D& p0, const Vect2D& p1, const Vect2D& p2) {
  return 0.5 * TwiceArea(p0, p1, p2);
}

bool IsFlat(const Vect2D& p0, const Vect2D& p1, const Vect2D& p2) {
  return std::fabs(TwiceArea(p0, p1, p2)) < kFlatTolerance;
}

bool Circumcentre(const Vect2D& p0, const Vect2D& p1, const Vect2D& p2, Vect2D& c) {
  const double x0 = p0.x, y0 = p0.y, x1 = p1.x, y1 = p1.y, x2 = p2.x, y2 = p2.y;
  // Twice the signed area; dividing by it makes the centre independent of the winding. For (0, 0),
  // (2, 0), (0, 2) it is 4 and the centre (1, 1).
  const double d = y2 * (x1 - x0) + (x2 - x1) * y0 + (x0 - x2) * y1;
  if (std::fabs(d) < kPointTolerance) return true;
  const double s0 = x0 * x0 + y0 * y0;
  const double s1 = x1 * x1 + y1 * y1;
  const double s2 = x2 * x2 + y2 * y2;
  c.x = -0.5 * ((y2 - y1) * s0 + (y0 - y2) * s1 + (y1 - y0) * s2) / d;
  c.y = 0.5 * (s0 * (x2 - x1) + s2 * (x1 - x0) + s1 * (x0 - x2)) / d;
  return false;
}

bool InCircle(const Vect2D& c, const Vect2D& p0, const Vect2D& p) {
  const Vect2D r = c - p0;
  const Vect2D d = c - p;
  return Dot(d, d) < Dot(r, r);
}

Vect2D Centroid(const Vect2D& p0, const Vect2D& p1, const Vect2D& p2) {
  constexpr double kThird = 1.0 / 3.0;
  return {(p0.x + p1.x + p2.x) * kThird, (p0.y + p1.y + p2.y) * kThird};
}

bool BeyondEdge(const Vect2D& p, const Vect2D& a, const Vect2D& b) {
  const Vect2D m = (a + b) * 0.5;
  // The edge turned a quarter left, so a negative dot product means the right side.
  const Vect2D n{-(b.y - a.y), b.x - a.x};
  return Dot(p - m, n) < 0.0;
}

// The cone lies behind v, between the extensions of a-v and b-v: with v (0, 0), a (1, 0), b (0,
// 1), it holds (-1, -1) but not (1, 1).
bool InOppositeCone(const Vect2D& v, const Vect2D& a, const Vect2D& b, const Vect2D& p) {
  const Vect2D pv = p - v;
  // Clear cases first, without the square root: when the unscaled cross
  // product has a sign beyond its rounding (and that of the scaled one), the
  // scaled one has that sign as well and cannot pass its tolerance.
  constexpr double kClear = 16 * 1.1102230246251565e-16;
  const Vect2D av = a - v, bv = b - v;
  const double x2 = bv.x * pv.y - bv.y * pv.x;
  if (x2 < -kClear * (std::fabs(bv.x * pv.y) + std::fabs(bv.y * pv.x))) return false;
  const double x1 = av.x * pv.y - av.y * pv.x;
  if (x1 > kClear * (std::fabs(av.x * pv.y) + std::fabs(av.y * pv.x))) return false;
  const double len = std::sqrt(Dot(pv, pv));
  if (len == 0.0) return false;
  // Unit length makes c1 and c2 distances of a and b from the line v-p, so the tolerance does not
  // depend on how far p is.
  const Vect2D d{pv.x / len, pv.y / len};
  const double c1 = Cross(a - v, d);
  const double c2 = Cross(b - v, d);
  return c2 > kPointTolerance && c1 < -kPointTolerance;
}

bool SegmentsCross(const Vect2D& s0, const Vect2D& s1, const Vect2D& e0, const Vect2D& e1) {
  const Vect2D a = s1 - s0;
  const double len = std::sqrt(Dot(a, a));
  const Vect2D r0 = e0 - s0;
  const Vect2D r1 = e1 - s0;
  const double along0 = Dot(a, r0) / len;
  const double d0 = Cross(a, r0) / len;
  const double along1 = Dot(a, r1) / len;
  const double d1 = Cross(a, r1) / len;
  // Parallel segments, even overlapping ones, do not count as crossing; this also keeps the
  // divisor below from zero.
  if (std::fabs(d1 - d0) < kPointTolerance) return false;
  const double u = along0 - (along1 - along0) * d0 / (d1 - d0);
  // The ends of S are excluded, but an end of E on S (d0 = 0) counts. A zero-length S gives NaN,
  // hence false.
  return 0.0 < u && u < len && d0 * d1 < kPointTolerance;
}

}  // namespace tarvo::triangle
