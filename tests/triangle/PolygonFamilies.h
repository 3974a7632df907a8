// Polygons for tests and benchmarks: the sample files of tests/samples/polys
// and generated families of any size, in device units and converted to
// drawing millimetres as the driver does at 2540 dots per inch.
#pragma once

#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "triangle/PolygonRings.h"

namespace tarvo::triangle::families {

struct DevicePoint {
  int64_t x;
  int64_t y;
};
using DeviceRing = std::vector<DevicePoint>;
using DevicePolygon = std::vector<DeviceRing>;

// Device units to drawing millimetres at 2540 dpi, page height 0.
inline Vect2D ToDrawing(const DevicePoint& p) {
  return Vect2D(static_cast<double>(p.x) * (-25.4) / 2540,
                (0.0 - static_cast<double>(p.y)) * (-25.4) / 2540);
}

// Rings closed by a repeat of their first point, as polygon output hands
// them over.
inline PolygonRings ToRings(const DevicePolygon& polygon) {
  PolygonRings rings;
  for (const DeviceRing& ring : polygon) {
    for (const DevicePoint& p : ring) rings.points.push_back(ToDrawing(p));
    rings.points.push_back(ToDrawing(ring.front()));
    rings.ringSizes.push_back(static_cast<int32_t>(ring.size() + 1));
  }
  return rings;
}

// "R, then per ring n and n lines x y".
inline DevicePolygon ReadPolyFile(const std::string& path) {
  std::ifstream in(path);
  DevicePolygon polygon;
  int64_t rings = 0;
  if (!(in >> rings)) return polygon;
  for (int64_t r = 0; r < rings; ++r) {
    int64_t n = 0;
    if (!(in >> n)) break;
    DeviceRing ring;
    for (int64_t i = 0; i < n; ++i) {
      DevicePoint p{};
      if (!(in >> p.x >> p.y)) return polygon;
      ring.push_back(p);
    }
    polygon.push_back(ring);
  }
  return polygon;
}

// Small deterministic generator (the standard distributions differ between
// libraries).
class Random {
 public:
  explicit Random(uint64_t seed) : state_(seed * 2654435761u + 1) {}
  uint64_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return state_;
  }
  double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }

 private:
  uint64_t state_;
};

inline int64_t Round(double v) { return static_cast<int64_t>(std::llround(v)); }
inline constexpr double kPi = 3.14159265358979323846;

inline DevicePolygon Circle(int n, double r = 1e6) {
  DeviceRing ring;
  for (int k = 0; k < n; ++k) {
    const double a = 2 * kPi * k / n;
    ring.push_back({Round(r * std::cos(a)), Round(r * std::sin(a))});
  }
  return {ring};
}

inline DevicePolygon Star(int n) {
  DeviceRing ring;
  for (int k = 0; k < n; ++k) {
    const double a = 2 * kPi * k / n;
    const double r = (k % 2 == 0) ? 1e6 : 5e5;
    ring.push_back({Round(r * std::cos(a)), Round(r * std::sin(a))});
  }
  return {ring};
}

// Random radii at equal angles: random reflex chains.
inline DevicePolygon Spiky(int n, uint64_t seed = 7) {
  Random random(seed);
  DeviceRing ring;
  for (int k = 0; k < n; ++k) {
    const double a = 2 * kPi * k / n;
    const double r = 1e6 * (0.2 + 0.8 * random.Unit());
    ring.push_back({Round(r * std::cos(a)), Round(r * std::sin(a))});
  }
  return {ring};
}

// Random simple polygon: random angles (sorted) and random radii. At a
// radius of 1e6 units the rounding to integers makes neighbouring edges of
// a million vertices cross; a larger radius keeps such a polygon simple.
inline DevicePolygon RandomSimple(int n, uint64_t seed = 11, double radius = 1e6) {
  Random random(seed);
  std::vector<double> angles;
  for (int k = 0; k < n; ++k) angles.push_back(2 * kPi * (k + 0.05 + 0.9 * random.Unit()) / n);
  DeviceRing ring;
  for (double a : angles) {
    const double r = radius * (0.1 + 0.9 * random.Unit());
    ring.push_back({Round(r * std::cos(a)), Round(r * std::sin(a))});
  }
  return {ring};
}

// n/4 teeth of length 2e6 on a bar.
inline DevicePolygon Comb(int n) {
  const int teeth = n / 4;
  const int64_t width = 2000000 / (2 * teeth);
  DeviceRing ring{{0, -200000}, {2 * width * teeth - width, -200000}};
  for (int t = teeth - 1; t >= 0; --t) {
    const int64_t x1 = 2 * width * t + width;
    const int64_t x0 = 2 * width * t;
    if (t != teeth - 1) ring.push_back({x1, 0});
    ring.push_back({x1, 2000000});
    ring.push_back({x0, 2000000});
    if (t != 0) ring.push_back({x0, 0});
  }
  return {ring};
}

// Rectangle 2e6 x 1e6 with n/4 collinear points per side.
inline DevicePolygon Collinear(int n) {
  const int side = n / 4;
  DeviceRing ring;
  for (int i = 0; i < side; ++i) ring.push_back({2000000LL * i / side, 0});
  for (int i = 0; i < side; ++i) ring.push_back({2000000, 1000000LL * i / side});
  for (int i = 0; i < side; ++i) ring.push_back({2000000 - 2000000LL * i / side, 1000000});
  for (int i = 0; i < side; ++i) ring.push_back({0, 1000000 - 1000000LL * i / side});
  return {ring};
}

// Square with holes on a grid (n/4 - 1 of them), every ring counter-clockwise.
inline DevicePolygon Holes(int n) {
  const int holes = n / 4 - 1;
  int grid = 1;
  while (grid * grid < holes) ++grid;
  const int64_t size = 2000000;
  const int64_t cell = size / grid;
  DevicePolygon polygon{{{0, 0}, {size, 0}, {size, size}, {0, size}}};
  for (int h = 0; h < holes; ++h) {
    const int64_t x = (h % grid) * cell + cell / 4;
    const int64_t y = (h / grid) * cell + cell / 4;
    const int64_t s = cell / 2;
    polygon.push_back({{x, y}, {x + s, y}, {x + s, y + s}, {x, y + s}});
  }
  return polygon;
}

// Thin Archimedean strip: out along one arm, back along a parallel one.
inline DevicePolygon Spiral(int n, double turns = 4.0) {
  const int half = n / 2;
  DeviceRing ring;
  // Arms 100000 apart, turns 300000 apart: the strip never touches itself.
  const double a0 = 333333.0, pitch = 300000.0;
  for (int i = 0; i < half; ++i) {
    const double t = turns * 2 * kPi * i / (half - 1);
    const double r = a0 + pitch * t / (2 * kPi) + 100000.0;
    ring.push_back({Round(r * std::cos(t)), Round(r * std::sin(t))});
  }
  for (int i = half - 1; i >= 0; --i) {
    const double t = turns * 2 * kPi * i / (half - 1);
    const double r = a0 + pitch * t / (2 * kPi);
    ring.push_back({Round(r * std::cos(t)), Round(r * std::sin(t))});
  }
  return {ring};
}

struct Family {
  const char* name;
  DevicePolygon (*make)(int n);
};

inline const std::vector<Family>& AllFamilies() {
  static const std::vector<Family> all = {
      {"circle", [](int n) { return Circle(n); }},
      {"star", [](int n) { return Star(n); }},
      {"spiky", [](int n) { return Spiky(n); }},
      {"random", [](int n) { return RandomSimple(n); }},
      {"comb", [](int n) { return Comb(n); }},
      {"collinear", [](int n) { return Collinear(n); }},
      {"holes", [](int n) { return Holes(n); }},
      {"spiral", [](int n) { return Spiral(n); }},
  };
  return all;
}

}  // namespace tarvo::triangle::families
