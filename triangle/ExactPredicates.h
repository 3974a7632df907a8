// Exact orientation and in-circle tests on doubles. A floating-point filter
// answers almost every call; when its error bound cannot decide the sign,
// the determinant is evaluated exactly with expansion arithmetic (sums of
// non-overlapping doubles). Needs round-to-nearest double arithmetic without
// extended intermediates or fused multiply-add, which the build ensures.
// Exact for finite inputs whose products neither overflow nor underflow
// (magnitudes between about 1e-140 and 1e140, or zero).
// The filters are inline: the triangulator's walks and flips call them
// millions of times, and almost every call ends there.
#pragma once

#include <cmath>

#include "triangle/Vect2D.h"

namespace tarvo::triangle::exact {

namespace detail {

constexpr double kEpsilon = 1.1102230246251565e-16;  // 2^-53, half an ulp of 1
constexpr double kOrientBound = (3.0 + 16.0 * kEpsilon) * kEpsilon;
constexpr double kInCircleBound = (10.0 + 96.0 * kEpsilon) * kEpsilon;

// The signs when the filter cannot decide.
int OrientExact(const Vect2D& a, const Vect2D& b, const Vect2D& c);
int InCircleExact(const Vect2D& a, const Vect2D& b, const Vect2D& c, const Vect2D& d);

}  // namespace detail

/// Sign of Cross(b - a, c - a): +1 when a, b, c run counter-clockwise, -1
/// clockwise, 0 when they are collinear.
inline int Orient(const Vect2D& a, const Vect2D& b, const Vect2D& c) {
  const double left = (a.x - c.x) * (b.y - c.y);
  const double right = (a.y - c.y) * (b.x - c.x);
  const double det = left - right;
  const double bound = detail::kOrientBound * (std::fabs(left) + std::fabs(right));
  if (det > bound) return 1;
  if (-det > bound) return -1;
  return detail::OrientExact(a, b, c);
}

/// +1 when d lies strictly inside the circle through a, b, c, -1 strictly
/// outside, 0 on it; a, b, c counter-clockwise (the sign flips for clockwise
/// ones).
inline int InCircle(const Vect2D& a, const Vect2D& b, const Vect2D& c, const Vect2D& d) {
  const double adx = a.x - d.x, ady = a.y - d.y;
  const double bdx = b.x - d.x, bdy = b.y - d.y;
  const double cdx = c.x - d.x, cdy = c.y - d.y;
  const double bdxcdy = bdx * cdy, cdxbdy = cdx * bdy;
  const double alift = adx * adx + ady * ady;
  const double cdxady = cdx * ady, adxcdy = adx * cdy;
  const double blift = bdx * bdx + bdy * bdy;
  const double adxbdy = adx * bdy, bdxady = bdx * ady;
  const double clift = cdx * cdx + cdy * cdy;
  const double det =
      alift * (bdxcdy - cdxbdy) + blift * (cdxady - adxcdy) + clift * (adxbdy - bdxady);
  const double permanent = (std::fabs(bdxcdy) + std::fabs(cdxbdy)) * alift +
                           (std::fabs(cdxady) + std::fabs(adxcdy)) * blift +
                           (std::fabs(adxbdy) + std::fabs(bdxady)) * clift;
  const double bound = detail::kInCircleBound * permanent;
  if (det > bound) return 1;
  if (-det > bound) return -1;
  return detail::InCircleExact(a, b, c, d);
}

}  // namespace tarvo::triangle::exact
