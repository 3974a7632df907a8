// 2-D point or vector of the triangulator, in the caller's drawing units.
#pragma once

namespace tarvo::triangle {

struct Vect2D {
  double x = 0.0;
  double y = 0.0;

  constexpr Vect2D() = default;
  constexpr Vect2D(double xv, double yv) : x(xv), y(yv) {}

  constexpr double X() const { return x; }
  constexpr double Y() const { return y; }

  constexpr Vect2D operator-(const Vect2D& o) const { return {x - o.x, y - o.y}; }
  constexpr Vect2D operator+(const Vect2D& o) const { return {x + o.x, y + o.y}; }
  constexpr Vect2D operator*(double s) const { return {x * s, y * s}; }
  constexpr bool operator==(const Vect2D& o) const { return x == o.x && y == o.y; }
};

// u.x * v.y - u.y * v.x
constexpr double Cross(const Vect2D& u, const Vect2D& v) { return u.x * v.y - u.y * v.x; }
constexpr double Dot(const Vect2D& u, const Vect2D& v) { return u.x * v.x + u.y * v.y; }

}  // namespace tarvo::triangle
