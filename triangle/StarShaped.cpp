#include "triangle/StarShaped.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace tarvo::triangle::star {

namespace {

bool Finite(const Vect2D& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// What the candidates need of the ring: its extent, whether the plain
// orientation suits it, its doubled area and its area centroid.
struct Outline {
  Vect2D lo, hi;
  bool plain = false;
  double area2 = 0;
  Vect2D centroid;
};

bool Measure(const Vect2D* points, size_t size, Outline& out) {
  const Vect2D origin = points[0];
  if (!Finite(origin)) return false;
  // The centroid relative to the first point; repeated points are skipped.
  double area2 = 0, cx = 0, cy = 0;
  Vect2D lo = origin, hi = origin;
  bool integers = sweep::Orientation::Integral(origin.x) & sweep::Orientation::Integral(origin.y);
  Vect2D previous = origin;
  for (size_t i = 1; i < size; ++i) {
    const Vect2D& q = points[i];
    if (!Finite(q)) return false;
    if (q == previous) continue;
    lo = Vect2D(std::min(lo.x, q.x), std::min(lo.y, q.y));
    hi = Vect2D(std::max(hi.x, q.x), std::max(hi.y, q.y));
    integers &= sweep::Orientation::Integral(q.x) & sweep::Orientation::Integral(q.y);
    const Vect2D u = previous - origin, v = q - origin;
    const double cross = Cross(u, v);
    area2 += cross;
    cx += (u.x + v.x) * cross;
    cy += (u.y + v.y) * cross;
    previous = q;
  }
  if (area2 == 0 || !std::isfinite(area2) || !std::isfinite(cx) || !std::isfinite(cy)) {
    return false;
  }
  out.lo = lo;
  out.hi = hi;
  out.plain = sweep::Orientation::PlainSuits(lo.x, hi.x, lo.y, hi.y, integers);
  out.area2 = area2;
  out.centroid = Vect2D(origin.x + cx / (3 * area2), origin.y + cy / (3 * area2));
  return Finite(out.centroid);
}

// Inside the extent: then the plain products with an integer point stay
// exact.
bool Within(const Vect2D& c, const Outline& outline) {
  return c.x >= outline.lo.x && c.x <= outline.hi.x && c.y >= outline.lo.y && c.y <= outline.hi.y;
}

// a x + b y <= c; scale the norm |a| + |b|, for the tolerances.
struct HalfPlane {
  double a, b, c, scale;
};

// The kernel's side of an edge's line: the side that the ring's turning
// puts on the left (or on the right), relative to middle.
HalfPlane Inside(const Vect2D& p, const Vect2D& q, double side, const Vect2D& middle) {
  const Vect2D d = q - p;
  const double a = side * d.y, b = -side * d.x;
  const Vect2D r = p - middle;
  return HalfPlane{a, b, a * r.x + b * r.y, std::fabs(a) + std::fabs(b)};
}

// Seidel's randomized incremental linear program in floating point, in
// coordinates relative to the middle of the extent (half of it each way):
// the extreme points of the half-planes' intersection in three directions
// 120 degrees apart, averaged (inside unless the intersection is flat).
// False when it finds the intersection empty. The random order is drawn as
// the program goes (a ring that is not star-shaped mostly shows it within a
// few steps) and fixed: the same ring always gets the same answer.
bool SolveKernel(std::vector<HalfPlane>& planes, const Vect2D& half, Vect2D& point) {
  const double eps = 1e-9 * (half.x + half.y);
  const HalfPlane box[4] = {
      {1, 0, half.x, 1}, {-1, 0, half.x, 1}, {0, 1, half.y, 1}, {0, -1, half.y, 1}};
  // Three directions 120 degrees apart; each starts at a corner of the box
  // that is extreme its way.
  constexpr double kSin = 0.8660254037844386;  // sin 60
  const Vect2D directions[3] = {{1, 0}, {-0.5, kSin}, {-0.5, -kSin}};
  Vect2D optimum[3] = {{half.x, half.y}, {-half.x, half.y}, {-half.x, -half.y}};
  // The segment of the line of planes[i] under the box and the planes before
  // i (base + along * t for t in [lo, hi]), the same for every direction.
  struct Segment {
    Vect2D base, along;
    double lo, hi;
  };
  const auto onLine = [&](size_t i, Segment& segment) {
    const HalfPlane& h = planes[i];
    const double norm2 = h.a * h.a + h.b * h.b;
    if (!(norm2 > 0)) return false;  // an edge too short for its square
    const Vect2D base(h.a * h.c / norm2, h.b * h.c / norm2);
    const Vect2D along(-h.b, h.a);
    double lo = -INFINITY, hi = INFINITY;
    const auto limit = [&](const HalfPlane& g) {
      const double den = g.a * along.x + g.b * along.y;
      const double num = g.c - (g.a * base.x + g.b * base.y);
      const double tiny = 1e-12 * g.scale * h.scale;
      if (den > tiny) {
        hi = std::min(hi, num / den);
      } else if (den < -tiny) {
        lo = std::max(lo, num / den);
      } else if (num < -eps * g.scale) {
        lo = INFINITY;  // parallel and outside
      }
    };
    for (const HalfPlane& g : box) limit(g);
    const double slack = eps / h.scale;  // eps along the line, in units of along
    // The planes before i without a branch each, and a look whether the
    // segment is gone only after every block of them: bounds only shrink, so
    // the answer is the same, but the divisions no longer wait on the
    // comparisons (and their mispredictions) one by one.
    constexpr size_t kBlock = 16;
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    bool outside = false;  // parallel to the line and outside
    for (size_t j = 0; j < i && !outside && lo <= hi + slack;) {
      const size_t end = std::min(i, j + kBlock);
      for (; j < end; ++j) {
        const HalfPlane& g = planes[j];
        const double den = g.a * along.x + g.b * along.y;
        const double num = g.c - (g.a * base.x + g.b * base.y);
        const double tiny = 1e-12 * g.scale * h.scale;
        const double t = num / den;
        const bool rising = den > tiny, falling = den < -tiny;
        hi = std::min(hi, rising ? t : kInfinity);
        lo = std::max(lo, falling ? t : -kInfinity);
        outside |= !rising & !falling & (num < -eps * g.scale);
      }
    }
    if (outside) lo = kInfinity;
    if (!(lo <= hi + slack)) return false;
    if (lo > hi) lo = hi = (lo + hi) * 0.5;
    segment = Segment{base, along, lo, hi};
    return true;
  };
  // The optimum in a direction on the segment.
  const auto best = [](const Segment& segment, const Vect2D& direction, Vect2D& point) {
    const double slope = direction.x * segment.along.x + direction.y * segment.along.y;
    const double t =
        slope > 0 ? segment.hi : (slope < 0 ? segment.lo : (segment.lo + segment.hi) * 0.5);
    point = segment.base + segment.along * t;
    return std::isfinite(point.x) && std::isfinite(point.y);
  };
  // A place among the n - i left, by the high half of the state times
  // n - i: a multiplication where a remainder would divide.
  const auto draw = [&](uint64_t& state, size_t i) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    const uint64_t left = planes.size() - i;
    return i + (left >> 32 == 0 ? ((state >> 32) * left) >> 32 : state % left);
  };
  // The same draws kAhead places early fetch the planes that a large ring's
  // random order will take, instead of waiting on each in turn.
  constexpr size_t kAhead = 16;
  uint64_t state = 0x9E3779B97F4A7C15u;
  uint64_t early = state;
  for (size_t i = 0; i < kAhead && i < planes.size(); ++i) draw(early, i);
  for (size_t i = 0; i < planes.size(); ++i) {
    if (i + kAhead < planes.size()) __builtin_prefetch(&planes[draw(early, i + kAhead)]);
    std::swap(planes[i], planes[draw(state, i)]);
    const HalfPlane& h = planes[i];
    // The segment on the new plane's line is found once for every optimum
    // that lies outside it.
    bool found = false;
    Segment segment;
    for (int k = 0; k < 3; ++k) {
      if (h.a * optimum[k].x + h.b * optimum[k].y <= h.c + eps * h.scale) continue;
      if (!found && !onLine(i, segment)) return false;
      found = true;
      if (!best(segment, directions[k], optimum[k])) return false;
    }
  }
  point = (optimum[0] + optimum[1] + optimum[2]) * (1.0 / 3);
  return Finite(point);
}

// A point of the kernel (the points on the inner side of every edge's
// line), or false. Edges spread along the ring are tried first: most rings
// that are not star-shaped show it among a few dozen of them.
bool KernelPoint(const Vect2D* points, size_t size, const Outline& outline, Vect2D& point) {
  const Vect2D middle = (outline.lo + outline.hi) * 0.5;
  const Vect2D half = (outline.hi - outline.lo) * 0.5;
  const double side = outline.area2 > 0 ? 1.0 : -1.0;
  std::vector<HalfPlane> planes;
  planes.reserve(size);
  Vect2D previous = points[0];
  for (size_t i = 1; i < size; ++i) {
    if (points[i] == previous) continue;
    planes.push_back(Inside(previous, points[i], side, middle));
    previous = points[i];
  }
  if (!(previous == points[0])) planes.push_back(Inside(previous, points[0], side, middle));
  if (!SolveKernel(planes, half, point)) return false;
  point = point + middle;
  return Finite(point);
}

// Whether edges spread along the ring leave a kernel: most rings that are
// not star-shaped show it among a few dozen of them, before any pass over
// the whole ring. Their own extent, widened, stands in for the ring's.
bool SampleLeavesAKernel(const Vect2D* points, size_t size) {
  constexpr size_t kSample = 64;
  Vect2D ends[kSample][2];
  size_t count = 0;
  Vect2D lo = points[0], hi = points[0];
  double area2 = 0;
  for (size_t k = 0; k < kSample; ++k) {
    const size_t i = k * (size - 1) / kSample;
    const Vect2D& p = points[i];
    const Vect2D& q = points[i + 1 < size ? i + 1 : 0];
    if (!Finite(p) || !Finite(q)) return false;
    if (p == q) continue;
    ends[count][0] = p;
    ends[count][1] = q;
    ++count;
    lo = Vect2D(std::min({lo.x, p.x, q.x}), std::min({lo.y, p.y, q.y}));
    hi = Vect2D(std::max({hi.x, p.x, q.x}), std::max({hi.y, p.y, q.y}));
    // The turning of the polygon through the samples: the ring's, when
    // they are spread round it.
    if (count > 1) area2 += Cross(ends[count - 2][0] - points[0], p - points[0]);
  }
  if (count < 3 || area2 == 0) return true;  // no evidence either way
  const Vect2D middle = (lo + hi) * 0.5;
  const Vect2D half = (hi - lo) * 1.5 + Vect2D(1, 1);
  const double side = area2 > 0 ? 1.0 : -1.0;
  std::vector<HalfPlane> planes;
  planes.reserve(count);
  for (size_t k = 0; k < count; ++k) planes.push_back(Inside(ends[k][0], ends[k][1], side, middle));
  Vect2D point;
  return SolveKernel(planes, half, point);
}

}  // namespace

bool WindsOnceAround(const Vect2D* points, size_t size, const Vect2D& c,
                     const sweep::Orientation& orient) {
  // Every edge the same way round c; the number of times the ring passes
  // the ray from c towards +x (half-open, so a vertex on it counts once)
  // is the number of turns.
  int side = 0;
  int turns = 0;
  const auto edge = [&](const Vect2D& a, const Vect2D& b) {
    const int o = orient(c, a, b);
    if (o == 0 || (side != 0 && o != side)) return false;
    side = o;
    const bool passes = side > 0 ? (a.y < c.y && c.y <= b.y) : (b.y < c.y && c.y <= a.y);
    return !passes || ++turns == 1;
  };
  if (size == 0) return false;
  const Vect2D origin = points[0];
  Vect2D previous = origin;
  size_t edges = 0;
  for (size_t i = 1; i < size; ++i) {
    if (points[i] == previous) continue;
    if (!edge(previous, points[i])) return false;
    previous = points[i];
    ++edges;
  }
  if (!(previous == origin)) {
    if (!edge(previous, origin)) return false;
    ++edges;
  }
  return edges >= 3 && turns == 1;
}

bool ShownSimple(const Vect2D* points, size_t size) {
  if (size < 4 || !SampleLeavesAKernel(points, size)) return false;
  Outline outline;
  if (!Measure(points, size, outline)) return false;
  Vect2D c = outline.centroid;
  if (outline.plain) {
    c = Vect2D(std::round(c.x), std::round(c.y));
    if (Within(c, outline) && WindsOnceAround(points, size, c, sweep::Orientation(true))) {
      return true;
    }
  } else if (WindsOnceAround(points, size, c, sweep::Orientation(false))) {
    return true;
  }
  Vect2D kernel;
  if (!KernelPoint(points, size, outline, kernel)) return false;
  if (outline.plain) {
    // The nearest integer point, if it is still inside, keeps the plain
    // products; a small kernel may not hold one.
    const Vect2D rounded(std::round(kernel.x), std::round(kernel.y));
    if (Within(rounded, outline) &&
        WindsOnceAround(points, size, rounded, sweep::Orientation(true))) {
      return true;
    }
  }
  return WindsOnceAround(points, size, kernel, sweep::Orientation(false));
}

}  // namespace tarvo::triangle::star
