// The in-circle test of many points against circles through one base edge,
// as the cavity refill asks it: the base a-b stays while the scan tries
// every chain vertex against the best so far. Lifted onto the paraboloid
// z = x² + y² around a, the points of a circle through a, b, c span a plane;
// its normal is worked out once per circle, and each point then costs one
// dot product instead of a whole determinant. A floating-point filter
// answers; when it cannot decide, the exact test does, so every sign is the
// one exact::InCircle gives.
#pragma once

#include <cmath>

#include "triangle/ExactPredicates.h"
#include "triangle/Vect2D.h"

namespace tarvo::triangle::cdt {

class BaseCircle {
 public:
  BaseCircle(const Vect2D& a, const Vect2D& b)
      : a_(a), b_(b), bx_(b.x - a.x), by_(b.y - a.y), bz_(bx_ * bx_ + by_ * by_) {}

  // The circle through a, b and c from now on.
  void Through(const Vect2D& c) {
    c_ = &c;
    const double cx = c.x - a_.x, cy = c.y - a_.y, cz = cx * cx + cy * cy;
    const double byCz = by_ * cz, bzCy = bz_ * cy;
    const double bzCx = bz_ * cx, bxCz = bx_ * cz;
    const double bxCy = bx_ * cy, byCx = by_ * cx;
    nx_ = byCz - bzCy;
    ny_ = bzCx - bxCz;
    nz_ = bxCy - byCx;
    px_ = std::fabs(byCz) + std::fabs(bzCy);
    py_ = std::fabs(bzCx) + std::fabs(bxCz);
    pz_ = std::fabs(bxCy) + std::fabs(byCx);
  }

  // As exact::InCircle(a, b, c, d).
  int InCircle(const Vect2D& d) const {
    const double dx = d.x - a_.x, dy = d.y - a_.y, dz = dx * dx + dy * dy;
    // The lifted orientation of b, c, d around a: its sign is the opposite
    // of the in-circle sign.
    const double det = nx_ * dx + ny_ * dy + nz_ * dz;
    const double permanent = px_ * std::fabs(dx) + py_ * std::fabs(dy) + pz_ * dz;
    const double bound = kBound * permanent;
    if (det > bound) return -1;
    if (-det > bound) return 1;
    return exact::InCircle(a_, b_, *c_, d);
  }

 private:
  // Every difference, square, product and sum rounds once: the lifts carry
  // a relative error of at most 4 ulps (of 2^-53), the normal's terms 6 and
  // 7 with its differences, each product of the dot 9, and its two sums one
  // each of the permanent: 11 in all, to first order. 16 covers the
  // higher orders and the rounding of the permanent itself.
  static constexpr double kBound = 16.0 * 1.1102230246251565e-16;
  Vect2D a_, b_;
  const Vect2D* c_ = nullptr;
  double bx_, by_, bz_;
  double nx_ = 0, ny_ = 0, nz_ = 0, px_ = 0, py_ = 0, pz_ = 0;
};

}  // namespace tarvo::triangle::cdt
