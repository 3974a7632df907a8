#pragma once
// 2-D affine maps in the layout of the metafile's XFORM:
//   x' = m11 x + m21 y + dx,  y' = m12 x + m22 y + dy.
#include <cmath>

namespace tarvo::emf {

inline constexpr double kPi = 3.14159265358979323846;

struct Point2 {
  double x = 0;
  double y = 0;
};

struct Affine {
  double m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;

  Point2 Apply(Point2 p) const { return {m11 * p.x + m21 * p.y + dx, m12 * p.x + m22 * p.y + dy}; }
  /// The linear part only (for directions and lengths).
  Point2 ApplyLinear(Point2 v) const { return {m11 * v.x + m21 * v.y, m12 * v.x + m22 * v.y}; }
  double Determinant() const { return m11 * m22 - m12 * m21; }
  bool Invertible() const { return std::isfinite(Determinant()) && Determinant() != 0; }
};

/// first applied, then second: Then(a, b).Apply(p) == b.Apply(a.Apply(p)).
inline Affine Then(const Affine& a, const Affine& b) {
  Affine r;
  r.m11 = a.m11 * b.m11 + a.m12 * b.m21;
  r.m12 = a.m11 * b.m12 + a.m12 * b.m22;
  r.m21 = a.m21 * b.m11 + a.m22 * b.m21;
  r.m22 = a.m21 * b.m12 + a.m22 * b.m22;
  r.dx = a.dx * b.m11 + a.dy * b.m21 + b.dx;
  r.dy = a.dx * b.m12 + a.dy * b.m22 + b.dy;
  return r;
}

inline double Length(Point2 v) { return std::hypot(v.x, v.y); }

}  // namespace tarvo::emf
