// The crossing test's shortcut for rings of two chains monotone in x or y:
// which rings it shows simple, and which it leaves to the sweep (simple or
// not; the crossing tests check the sweep's answer on them).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "tests/triangle/PolygonFamilies.h"
#include "triangle/MonotoneRing.h"

namespace tarvo::triangle::monotone {
namespace {

using Ring = std::vector<Vect2D>;

Ring Swapped(Ring ring) {
  for (Vect2D& p : ring) p = Vect2D(p.y, p.x);
  return ring;
}

Ring Reversed(Ring ring) {
  std::reverse(ring.begin(), ring.end());
  return ring;
}

// A small comb: a bar and three teeth, walked from the bar's left end.
const Ring kComb = {{0, -2}, {10, -2}, {10, 6}, {8, 6}, {8, 0}, {6, 0},
                    {6, 6},  {4, 6},   {4, 0},  {2, 0}, {2, 6}, {0, 6}};

TEST(MonotoneRingTest, ShowsTwoChainRingsSimple) {
  struct Case {
    const char* name;
    Ring ring;
    bool shown;
  };
  const Case cases[] = {
      {"comb", kComb, true},
      {"comb on its side", Swapped(kComb), true},
      {"comb started inside a tooth",
       [] {
         Ring r = kComb;
         std::rotate(r.begin(), r.begin() + 6, r.end());
         return r;
       }(),
       true},
      {"comb, repeated points and the closing repeat",
       [] {
         Ring r = kComb;
         r.insert(r.begin() + 3, r[3]);
         r.push_back(r.front());
         return r;
       }(),
       true},
      {"triangle", {{0, 0}, {4, 1}, {1, 3}}, true},
      {"runs on the first and last line", {{0, 0}, {0, -3}, {5, -1}, {5, 0}, {5, 4}, {2, 2}}, true},
      {"one point each end, a run inside", {{0, 0}, {3, -2}, {3, -1}, {6, 0}, {3, 2}}, true},
      {"bar chart", {{0, 0}, {9, 0}, {9, 2}, {6, 2}, {6, 5}, {3, 5}, {3, 1}, {0, 1}}, true},
      // Simple, but the chains touch at a vertex, or share a point on their
      // ends' run: left to the sweep.
      {"two lobes touching at one vertex", {{0, 0}, {2, 2}, {4, 0}, {4, 4}, {2, 2}, {0, 4}}, false},
      {"tooth down onto the bar's vertex",
       {{0, 0}, {3, 0}, {6, 0}, {6, 4}, {4, 4}, {3, 0}, {2, 4}, {0, 4}},
       false},
      // Not simple.
      {"tooth through the bar",
       {{0, 0}, {6, 0}, {6, 4}, {4, 4}, {4, -1}, {2, -1}, {2, 4}, {0, 4}},
       false},
      {"tooth onto the bar's edge",
       {{0, 0}, {6, 0}, {6, 4}, {4, 4}, {4, 0}, {2, 0}, {2, 4}, {0, 4}},
       false},
      {"bow-tie", {{0, 0}, {2, 2}, {2, 0}, {0, 2}}, false},
      {"run that turns back", {{0, 0}, {4, 0}, {4, 3}, {2, 3}, {2, 5}, {2, 1}, {0, 3}}, false},
      {"first line's run turning back", {{0, 0}, {0, 4}, {0, 2}, {5, 1}}, false},
      {"chains along one stretch", {{0, 0}, {4, 0}, {4, 2}, {3, 0}, {1, 0}, {0, 2}}, false},
      {"there and back", {{0, 0}, {4, 0}, {2, 0}}, false},
      {"all on one line", {{0, 0}, {0, 4}, {0, 2}}, false},
      {"notched on two sides (simple, more chains)",
       {{0, 0}, {3, 2}, {6, 0}, {6, 6}, {0, 6}, {2, 3}},
       false},
      {"non-finite", {{0, 0}, {4, 0}, {std::numeric_limits<double>::infinity(), 3}}, false},
      {"not a number", {{0, 0}, {4, 0}, {std::nan(""), 3}, {0, 3}}, false},
  };
  for (const Case& c : cases) {
    for (const Ring& ring : {c.ring, Reversed(c.ring)}) {
      EXPECT_EQ(ShownSimple(ring.data(), ring.size()), c.shown) << c.name;
      // Half units off the integers (the exact predicates) and far apart.
      for (const double scale : {1.0, 1073741824.0}) {
        Ring moved = ring;
        for (Vect2D& p : moved) p = Vect2D(p.x * scale + 0.5, p.y * scale + 0.5);
        EXPECT_EQ(ShownSimple(moved.data(), moved.size()), c.shown) << c.name << " " << scale;
      }
    }
  }
}

TEST(MonotoneRingTest, ShowsTheFamiliesThatAreTwoChains) {
  // Comb, circle and the rectangle of collinear points are two chains in x
  // (and in y, but the comb); the others wind about their centre.
  for (const families::Family& f : families::AllFamilies()) {
    const std::string name = f.name;
    if (name == "holes") continue;  // several rings
    const bool twoChains = name == "circle" || name == "comb" || name == "collinear";
    for (int n : {1000, 20000}) {
      const families::DevicePolygon polygon = f.make(n);
      Ring device;
      for (const families::DevicePoint& p : polygon[0]) {
        device.push_back(Vect2D(static_cast<double>(p.x), static_cast<double>(p.y)));
      }
      EXPECT_EQ(ShownSimple(device.data(), device.size()), twoChains) << name << " " << n;
      const Ring side = Swapped(device);
      EXPECT_EQ(ShownSimple(side.data(), side.size()), twoChains) << name << " " << n << " side";
      // In drawing millimetres (not integers: the exact predicates).
      const PolygonRings drawing = families::ToRings(polygon);
      EXPECT_EQ(ShownSimple(drawing.points.data(), drawing.points.size()), twoChains)
          << name << " " << n << " mm";
    }
  }
}

}  // namespace
}  // namespace tarvo::triangle::monotone
