#include "tools/emf/Flatten.h"

#include <algorithm>
#include <cmath>

namespace tarvo::emf {
namespace {

// Hostile coordinates must not make a curve into millions of points.
constexpr int kMaxBezierDepth = 12;  // 4096 segments: a half circle of 0.5 m needs 250
constexpr double kMaxArcSegments = 16384;

double DistanceToChord(Point2 p, Point2 a, Point2 b) {
  double dx = b.x - a.x, dy = b.y - a.y;
  double chord = std::hypot(dx, dy);
  if (chord == 0) return std::hypot(p.x - a.x, p.y - a.y);
  return std::fabs((p.x - a.x) * dy - (p.y - a.y) * dx) / chord;
}

Point2 Mid(Point2 a, Point2 b) { return {(a.x + b.x) * 0.5, (a.y + b.y) * 0.5}; }

void Subdivide(Point2 p0, Point2 p1, Point2 p2, Point2 p3, double tolerance, int depth,
               std::vector<Point2>& out) {
  // The curve lies inside the hull of its control points, so control points
  // close to the chord bound the distance of the curve from it.
  if (depth >= kMaxBezierDepth ||
      std::max(DistanceToChord(p1, p0, p3), DistanceToChord(p2, p0, p3)) <= tolerance ||
      !std::isfinite(p1.x + p1.y + p2.x + p2.y)) {
    out.push_back(p3);
    return;
  }
  Point2 p01 = Mid(p0, p1), p12 = Mid(p1, p2), p23 = Mid(p2, p3);
  Point2 p012 = Mid(p01, p12), p123 = Mid(p12, p23);
  Point2 m = Mid(p012, p123);
  Subdivide(p0, p01, p012, m, tolerance, depth + 1, out);
  Subdivide(m, p123, p23, p3, tolerance, depth + 1, out);
}

}  // namespace

void AppendBezier(Point2 p0, Point2 p1, Point2 p2, Point2 p3, double tolerance,
                  std::vector<Point2>& out) {
  Subdivide(p0, p1, p2, p3, tolerance, 0, out);
}

void AppendEllipseArc(const Affine& toDriver, Point2 centre, Point2 radii, double start,
                      double sweep, double tolerance, std::vector<Point2>& out) {
  double rx = Length(toDriver.ApplyLinear({radii.x, 0}));
  double ry = Length(toDriver.ApplyLinear({0, radii.y}));
  double r = std::max(rx, ry);
  // A chord of angle a stays within r (1 - cos(a / 2)) of the circle.
  double segments = 1;
  if (r > tolerance && std::isfinite(r)) {
    double step = 2 * std::acos(1 - tolerance / r);
    segments = std::ceil(std::fabs(sweep) / step);
  }
  segments = std::clamp(segments, 1.0, kMaxArcSegments);
  if (std::fabs(sweep) >= 2 * kPi - 1e-12) segments = std::max(segments, 4.0);
  int n = static_cast<int>(segments);
  for (int i = 0; i <= n; ++i) {
    double t = start + sweep * i / n;
    out.push_back(
        toDriver.Apply({centre.x + radii.x * std::cos(t), centre.y + radii.y * std::sin(t)}));
  }
}

}  // namespace tarvo::emf
