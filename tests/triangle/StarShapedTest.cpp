// The crossing test's shortcut for star-shaped rings: the exact winding
// test about a point, and which rings the shortcut shows simple (those it
// does not show go to the sweep, which the crossing tests cover).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/triangle/PolygonFamilies.h"
#include "triangle/StarShaped.h"

namespace tarvo::triangle::star {
namespace {

using Ring = std::vector<Vect2D>;

TEST(StarShapedTest, WindsOnceAroundAPointStrictlyInside) {
  const Ring square = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
  const Ring clockwise = {{0, 0}, {0, 4}, {4, 4}, {4, 0}};
  const Ring repeated = {{0, 0}, {0, 0}, {4, 0}, {4, 4}, {4, 4}, {0, 4}, {0, 0}};
  const Ring pentagram = {{0, 10}, {6, -8}, {-10, 3}, {10, 3}, {-6, -8}};  // winds twice
  const Ring there = {{0, 0}, {4, 0}, {0, 0}, {4, 0}};
  struct Case {
    const char* name;
    const Ring* ring;
    Vect2D c;
    bool once;
  };
  const Case cases[] = {
      {"square, centre", &square, {2, 2}, true},
      {"square, off centre", &square, {0.5, 3.5}, true},
      {"clockwise square", &clockwise, {2, 2}, true},
      {"repeated points and closing repeat", &repeated, {1, 3}, true},
      {"square, point outside", &square, {5, 2}, false},
      {"square, point on an edge", &square, {2, 0}, false},
      {"square, point at a vertex", &square, {4, 4}, false},
      {"pentagram, centre", &pentagram, {0, 0}, false},
      {"there and back", &there, {2, 1}, false},
  };
  for (const Case& k : cases) {
    for (const bool plain : {true, false}) {
      EXPECT_EQ(WindsOnceAround(k.ring->data(), k.ring->size(), k.c, sweep::Orientation(plain)),
                k.once)
          << k.name << (plain ? " (plain)" : " (exact)");
    }
  }
}

TEST(StarShapedTest, ShowsStarShapedRingsSimpleWhereverTheirKernelLies) {
  // Kernel around the centroid (circle, star), far from it (random radii:
  // a kernel a few units across, away from the centroid), or none (comb,
  // spiral: never shown, the sweep decides).
  for (const families::Family& f : families::AllFamilies()) {
    const std::string name = f.name;
    const bool starShaped = name == "circle" || name == "star" || name == "spiky" ||
                            name == "random" || name == "collinear";
    if (name == "holes") continue;  // several rings
    for (int n : {1000, 20000}) {
      const families::DevicePolygon polygon = f.make(n);
      Ring device;
      for (const families::DevicePoint& p : polygon[0]) {
        device.push_back(Vect2D(static_cast<double>(p.x), static_cast<double>(p.y)));
      }
      EXPECT_EQ(ShownSimple(device.data(), device.size()), starShaped) << name << " " << n;
      // In drawing millimetres (not integers: the exact predicates).
      const PolygonRings drawing = families::ToRings(polygon);
      EXPECT_EQ(ShownSimple(drawing.points.data(), drawing.points.size()), starShaped)
          << name << " " << n << " mm";
    }
  }
}

TEST(StarShapedTest, NeverShowsACrossingRingSimple) {
  // Stars round the origin with one vertex pulled across the centre, or
  // winding twice: every edge may still pass the kernel point found on the
  // same side, so only the winding count tells.
  for (int n : {12, 101, 1000}) {
    Ring once, twice;
    for (int k = 0; k < n; ++k) {
      const double r = k % 2 == 0 ? 1000.0 : 600.0;
      const double a = 2 * families::kPi * k / n;
      once.push_back(Vect2D(std::round(r * std::cos(a)), std::round(r * std::sin(a))));
      const double b = 4 * families::kPi * k / n;
      twice.push_back(Vect2D(std::round(r * std::cos(b)), std::round(r * std::sin(b))));
    }
    Ring pulled = once;
    pulled[3] = Vect2D(-pulled[3].x, -pulled[3].y);
    EXPECT_FALSE(ShownSimple(pulled.data(), pulled.size())) << n;
    EXPECT_FALSE(ShownSimple(twice.data(), twice.size())) << n;
    EXPECT_TRUE(ShownSimple(once.data(), once.size())) << n;
  }
  // Random radii about the origin, a kernel of a few units far from the
  // centroid (found from a growing sample of the edges on large rings): one
  // vertex pulled through the centre, or onto the far side, crosses.
  for (int n : {1000, 6000, 40000}) {
    const families::DevicePolygon polygon = families::Spiky(n, 5);
    Ring ring;
    for (const families::DevicePoint& p : polygon[0]) {
      ring.push_back(Vect2D(static_cast<double>(p.x), static_cast<double>(p.y)));
    }
    EXPECT_TRUE(ShownSimple(ring.data(), ring.size())) << n;
    for (const double pull : {-0.5, -1.0}) {
      Ring pulled = ring;
      pulled[n / 3] =
          Vect2D(std::round(pulled[n / 3].x * pull), std::round(pulled[n / 3].y * pull));
      EXPECT_FALSE(ShownSimple(pulled.data(), pulled.size())) << n << " " << pull;
    }
  }
}

}  // namespace
}  // namespace tarvo::triangle::star
