// Which rings cross: a table of small cases, the polygon families (none
// crosses), and random rings on a coarse grid against a test of every pair.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "tests/triangle/PolygonFamilies.h"
#include "tests/triangle/TriangleTestSupport.h"
#include "triangle/ChainSweep.h"
#include "triangle/ExactPredicates.h"
#include "triangle/MonotoneRing.h"
#include "triangle/RingCrossing.h"
#include "triangle/StarShaped.h"

namespace tarvo::triangle {
namespace {

using Ring = std::vector<Vect2D>;

// Rings closed by a repeat of their first point.
PolygonRings Closed(const std::vector<Ring>& rings) {
  PolygonRings r;
  for (const Ring& ring : rings) {
    r.points.insert(r.points.end(), ring.begin(), ring.end());
    r.points.push_back(ring.front());
    r.ringSizes.push_back(static_cast<int32_t>(ring.size() + 1));
  }
  return r;
}

// n points at equal angles round the origin (radii alternating r0, r1,
// rounded to integers), visited with the given stride.
Ring RoundTheOrigin(int n, int stride, double r0, double r1) {
  Ring ring;
  for (int i = 0; i < n; ++i) {
    const int k = i * stride % n;
    const double r = k % 2 == 0 ? r0 : r1;
    const double a = 2 * families::kPi * k / n;
    ring.push_back(Vect2D(std::round(r * std::cos(a)), std::round(r * std::sin(a))));
  }
  return ring;
}

Ring Reversed(Ring ring) {
  std::reverse(ring.begin(), ring.end());
  return ring;
}

struct Case {
  const char* name;
  std::vector<Ring> rings;
  bool cross;
};

TEST(RingCrossingTest, TableOfSmallRings) {
  const Case cases[] = {
      {"square", {{{0, 0}, {2, 0}, {2, 2}, {0, 2}}}, false},
      {"bow-tie", {{{0, 0}, {2, 2}, {2, 0}, {0, 2}}}, true},
      {"pentagram", {{{0, 10}, {6, -8}, {-10, 3}, {10, 3}, {-6, -8}}}, true},
      {"figure-eight", {{{0, 0}, {2, 0}, {0, 2}, {0, 4}, {2, 4}, {2, 2}}}, true},
      {"square cut back out",
       {{{0, 0}, {200, 0}, {200, 200}, {0, 200}, {100, 100}, {300, 100}}},
       true},
      {"run back along its own edge", {{{0, 0}, {4, 0}, {2, 0}, {2, 3}}}, true},
      {"there and back", {{{0, 0}, {4, 0}}}, true},
      {"two lobes touching at one vertex",
       {{{0, 0}, {2, 2}, {4, 0}, {4, 4}, {2, 2}, {0, 4}}},
       false},
      {"pinched square (vertex repeated, lobes on one side)",
       {{{0, 0}, {4, 0}, {4, 4}, {2, 0}, {0, 4}}},
       true},  // (2, 0) lies inside the edge (0, 0)-(4, 0)
      {"T-junction", {{{0, 0}, {4, 0}, {4, 2}, {2, 2}, {2, 0}, {1, -2}}}, true},
      {"consecutive duplicates", {{{0, 0}, {0, 0}, {3, 0}, {3, 0}, {3, 3}, {0, 3}, {0, 3}}}, false},
      {"collinear run", {{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 3}, {0, 3}}}, false},
      {"vertical run", {{{0, 0}, {3, 0}, {3, 1}, {3, 2}, {3, 3}, {0, 3}, {0, 2}}}, false},
      {"hole inside", {{{0, 0}, {9, 0}, {9, 9}, {0, 9}}, {{3, 3}, {6, 3}, {6, 6}, {3, 6}}}, false},
      {"hole crossing the outline",
       {{{0, 0}, {9, 0}, {9, 9}, {0, 9}}, {{3, 3}, {12, 3}, {12, 6}, {3, 6}}},
       true},
      {"two squares sharing a corner",
       {{{0, 0}, {2, 0}, {2, 2}, {0, 2}}, {{2, 2}, {4, 2}, {4, 4}, {2, 4}}},
       false},
      {"two squares sharing an edge",
       {{{0, 0}, {2, 0}, {2, 2}, {0, 2}}, {{2, 0}, {4, 0}, {4, 2}, {2, 2}}},
       true},
      {"hole touching the outline at a vertex",
       {{{0, 0}, {9, 0}, {9, 9}, {0, 9}}, {{0, 0}, {3, 1}, {1, 3}}},
       false},
      {"hole's vertex on the outline's edge",
       {{{0, 0}, {9, 0}, {9, 9}, {0, 9}}, {{4, 0}, {6, 2}, {2, 2}}},
       true},
      {"nearly touching", {{{0, 0}, {4, 0}, {4, 4}, {2, 1e-300}, {0, 4}}}, false},
      // Every edge turning the same way round the centroid: simple only
      // when the ring winds once.
      {"convex decagon", {RoundTheOrigin(10, 1, 100, 100)}, false},
      {"convex decagon, clockwise", {Reversed(RoundTheOrigin(10, 1, 100, 100))}, false},
      {"ten points winding three times", {RoundTheOrigin(10, 3, 100, 100)}, true},
      {"ten points winding three times, clockwise",
       {Reversed(RoundTheOrigin(10, 3, 100, 100))},
       true},
      {"star of eight spikes", {RoundTheOrigin(16, 1, 100, 40)}, false},
      {"star of eight spikes, one through the centre",
       {[] {
         Ring r = RoundTheOrigin(16, 1, 100, 40);
         r[5] = Vect2D(30, -20);
         return r;
       }()},
       true},
  };
  for (const Case& c : cases) {
    const PolygonRings r = Closed(c.rings);
    EXPECT_EQ(RingsCross(r.points, r.ringSizes), c.cross) << c.name;
    // Without the closing repeat the rings are closed all the same.
    PolygonRings open;
    for (const Ring& ring : c.rings) {
      open.points.insert(open.points.end(), ring.begin(), ring.end());
      open.ringSizes.push_back(static_cast<int32_t>(ring.size()));
    }
    EXPECT_EQ(RingsCross(open.points, open.ringSizes), c.cross) << c.name << " (open)";
  }
}

TEST(RingCrossingTest, NamesTheEdgesThatMeet) {
  const PolygonRings r = Closed({{{0, 0}, {2, 2}, {2, 0}, {0, 2}}});
  EdgePair found;
  ASSERT_TRUE(RingsCross(r.points, r.ringSizes, &found));
  // The two diagonals of the bow-tie.
  EXPECT_EQ(found.first[0], Vect2D(0, 0));
  EXPECT_EQ(found.first[1], Vect2D(2, 2));
  EXPECT_EQ(found.second[0], Vect2D(2, 0));
  EXPECT_EQ(found.second[1], Vect2D(0, 2));
}

TEST(RingCrossingTest, NonFiniteCoordinatesCount) {
  const PolygonRings r = Closed({{{0, 0}, {2, 0}, {std::nan(""), 2}}});
  EXPECT_TRUE(RingsCross(r.points, r.ringSizes));
  // In rings that the shortcuts would show simple were the point finite:
  // a comb (two chains in x), a convex ring round its centroid, and a hole.
  const double inf = std::numeric_limits<double>::infinity();
  for (const double bad : {std::nan(""), inf, -inf}) {
    const Ring comb = {{0, -2}, {10, -2}, {10, 6}, {8, 6}, {8, 0}, {6, 0},
                       {6, 6},  {4, 6},   {4, 0},  {2, 0}, {2, 6}, {0, 6}};
    for (size_t k = 0; k < comb.size(); ++k) {
      for (const bool inX : {true, false}) {
        Ring ring = comb;
        (inX ? ring[k].x : ring[k].y) = bad;
        const PolygonRings c = Closed({ring});
        EXPECT_TRUE(RingsCross(c.points, c.ringSizes)) << bad << " at " << k;
        const PolygonRings holed = Closed({{{-9, -9}, {19, -9}, {19, 19}, {-9, 19}}, ring});
        EXPECT_TRUE(RingsCross(holed.points, holed.ringSizes)) << bad << " at " << k << " hole";
      }
    }
    Ring round = RoundTheOrigin(40, 1, 100, 100);
    round[7].y = bad;
    const PolygonRings c = Closed({round});
    EXPECT_TRUE(RingsCross(c.points, c.ringSizes)) << bad << " round";
  }
}

TEST(RingCrossingTest, NoRingOfTheFamiliesCrosses) {
  for (const families::Family& f : families::AllFamilies()) {
    for (int n : {12, 1000, 20000}) {
      families::DevicePolygon polygon = f.make(n);
      // Device units as they come, and as drawing millimetres.
      PolygonRings device;
      for (const auto& ring : polygon) {
        for (const auto& p : ring) {
          device.points.push_back(Vect2D(static_cast<double>(p.x), static_cast<double>(p.y)));
        }
        device.points.push_back(device.points[device.points.size() - ring.size()]);
        device.ringSizes.push_back(static_cast<int32_t>(ring.size() + 1));
      }
      EXPECT_FALSE(RingsCross(device.points, device.ringSizes)) << f.name << " " << n;
      const PolygonRings drawing = families::ToRings(polygon);
      EXPECT_FALSE(RingsCross(drawing.points, drawing.ringSizes)) << f.name << " " << n << " mm";
    }
  }
}

// The plain test: every pair of edges.
bool Between(const Vect2D& a, const Vect2D& b, const Vect2D& p) {
  return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
         p.y <= std::max(a.y, b.y);
}

bool PairMeets(const Vect2D& a, const Vect2D& b, const Vect2D& c, const Vect2D& d) {
  const int o1 = exact::Orient(a, b, c), o2 = exact::Orient(a, b, d);
  const int o3 = exact::Orient(c, d, a), o4 = exact::Orient(c, d, b);
  const auto shared = [&](const Vect2D& p) { return p == a || p == b; };
  if (o1 == 0 && o2 == 0) {
    // Collinear: a stretch in common, or only an end point?
    int inside = 0;
    for (const Vect2D* p : {&c, &d}) inside += Between(a, b, *p) && !shared(*p);
    for (const Vect2D* p : {&a, &b}) inside += Between(c, d, *p) && !(*p == c || *p == d);
    if (inside > 0) return true;
    return (a == c && b == d) || (a == d && b == c);
  }
  if (o1 * o2 > 0 || o3 * o4 > 0) return false;
  return !(shared(c) || shared(d));
}

bool BruteForce(const PolygonRings& r) {
  std::vector<std::pair<Vect2D, Vect2D>> edges;
  size_t start = 0;
  for (int32_t n : r.ringSizes) {
    std::vector<Vect2D> ring;
    for (int32_t i = 0; i < n; ++i) {
      const Vect2D& p = r.points[start + i];
      if (ring.empty() || !(ring.back() == p)) ring.push_back(p);
    }
    while (ring.size() > 1 && ring.back() == ring.front()) ring.pop_back();
    for (size_t i = 0; ring.size() > 1 && i < ring.size(); ++i) {
      edges.push_back({ring[i], ring[(i + 1) % ring.size()]});
    }
    start += static_cast<size_t>(n);
  }
  for (size_t i = 0; i < edges.size(); ++i) {
    for (size_t j = i + 1; j < edges.size(); ++j) {
      if (PairMeets(edges[i].first, edges[i].second, edges[j].first, edges[j].second)) return true;
    }
  }
  return false;
}

// The same rings in other coordinates that keep every orientation: half
// units off the integers, and integers scaled beyond 2^26 apart (the sweep
// then takes the exact predicates instead of plain products).
struct Form {
  const char* name;
  double scale;
  double offset;
};
constexpr Form kForms[] = {{"half units off", 1.0, 0.5}, {"scaled by 2^30", 1073741824.0, 0.0}};

PolygonRings Moved(const PolygonRings& r, const Form& form) {
  PolygonRings m = r;
  for (Vect2D& p : m.points)
    p = Vect2D(p.x * form.scale + form.offset, p.y * form.scale + form.offset);
  return m;
}

// The every-pair answer for the rings; true when the sweep gives it for the
// rings as they stand and in every form of kForms.
// Each shortcut on its own, where the rings are one: none may show a ring
// simple that is not.
bool ShortcutsAgree(const PolygonRings& r, bool expected) {
  if (r.ringSizes.size() != 1 || !expected) return true;
  const Vect2D* p = r.points.data();
  const size_t n = r.points.size();
  const struct {
    const char* name;
    bool shown;
  } shortcuts[] = {{"star-shaped", star::ShownSimple(p, n)},
                   {"two chains", monotone::ShownSimple(p, n)},
                   {"chain sweep", chains::ShownSimple(p, n)}};
  for (const auto& s : shortcuts) {
    if (s.shown) {
      ADD_FAILURE() << "the " << s.name << " shortcut shows a crossing ring simple";
      return false;
    }
  }
  return true;
}

bool SweepAgrees(const PolygonRings& r, bool expected) {
  if (RingsCross(r.points, r.ringSizes) != expected || !ShortcutsAgree(r, expected)) return false;
  for (const Form& form : kForms) {
    const PolygonRings m = Moved(r, form);
    if (RingsCross(m.points, m.ringSizes) != expected || !ShortcutsAgree(m, expected)) {
      ADD_FAILURE() << "only " << form.name << " disagrees";
      return false;
    }
  }
  return true;
}

TEST(RingCrossingTest, AgreesWithEveryPairOnRandomRings) {
  families::Random random(17);
  int crossing = 0, clean = 0;
  for (int trial = 0; trial < 60000; ++trial) {
    PolygonRings r;
    const int rings = 1 + static_cast<int>(random.Next() % 4);
    const int grid = 3 + static_cast<int>(random.Next() % 12);
    const bool starShaped = random.Next() % 2 == 0;
    for (int k = 0; k < rings; ++k) {
      const int n = 3 + static_cast<int>(random.Next() % 14);
      Ring ring;
      for (int i = 0; i < n; ++i) {
        ring.push_back(Vect2D(static_cast<double>(random.Next() % grid),
                              static_cast<double>(random.Next() % grid)));
      }
      if (starShaped) {
        // Sorted by angle about the grid's centre: mostly simple rings.
        const double m = (grid - 1) * 0.5;
        std::sort(ring.begin(), ring.end(), [&](const Vect2D& p, const Vect2D& q) {
          return std::atan2(p.y - m, p.x - m) < std::atan2(q.y - m, q.x - m);
        });
      }
      r.points.insert(r.points.end(), ring.begin(), ring.end());
      r.points.push_back(ring.front());
      r.ringSizes.push_back(n + 1);
    }
    const bool expected = BruteForce(r);
    ASSERT_TRUE(SweepAgrees(r, expected)) << "trial " << trial << ", rings cross: " << expected;
    (expected ? crossing : clean) += 1;
  }
  EXPECT_GT(clean, 1000);
  EXPECT_GT(crossing, 1000);
}

// Rings of hundreds to thousands of edges, so that the sweep's status holds
// hundreds of them at once: stars and random radii around a centre on a
// coarse grid (collinear edges, repeated points), then one vertex moved onto
// another vertex, onto the middle of an edge or anywhere.
TEST(RingCrossingTest, AgreesWithEveryPairOnLargeRings) {
  families::Random random(23);
  int crossing = 0, clean = 0;
  for (int trial = 0; trial < 24; ++trial) {
    const int n = 200 + static_cast<int>(random.Next() % 1400);
    const double step = static_cast<double>(1 + random.Next() % 40);
    const bool star = trial % 2 == 0;
    // A few grid steps between neighbouring vertices.
    const double outer = step * n;
    Ring ring;
    for (int k = 0; k < n; ++k) {
      const double a = 2 * families::kPi * k / n;
      const double radius = outer * (star ? (k % 2 == 0 ? 1.0 : 0.5) : 0.25 + random.Unit() * 0.75);
      ring.push_back(Vect2D(step * std::round(radius * std::cos(a) / step),
                            step * std::round(radius * std::sin(a) / step)));
    }
    const size_t moved = random.Next() % ring.size();
    switch (trial % 8 / 2) {
      case 0:
        break;
      case 1:
        ring[moved] = ring[random.Next() % ring.size()];
        break;
      case 2: {
        const size_t e = random.Next() % ring.size();
        const Vect2D& a = ring[e];
        const Vect2D& b = ring[(e + 1) % ring.size()];
        ring[moved] = Vect2D(std::floor((a.x + b.x) / 2), std::floor((a.y + b.y) / 2));
        break;
      }
      default:
        ring[moved] = Vect2D(std::round((random.Unit() * 2 - 1) * outer),
                             std::round((random.Unit() * 2 - 1) * outer));
    }
    const PolygonRings r = Closed({ring});
    const bool expected = BruteForce(r);
    ASSERT_TRUE(SweepAgrees(r, expected)) << "trial " << trial << ", rings cross: " << expected;
    (expected ? crossing : clean) += 1;
  }
  EXPECT_GT(clean, 4);
  EXPECT_GT(crossing, 4);
}

// Strips wound a few times round (out along one arm, back along the other,
// as the spiral family) on a coarse grid, so that rounding makes vertical
// edges, short zigzags and near contacts, then one vertex moved onto another
// vertex, into an edge, or anywhere; some are shown simple by the sweep over
// their chains, the rest go to the sweep.
TEST(RingCrossingTest, AgreesWithEveryPairOnWoundRings) {
  families::Random random(41);
  int crossing = 0, clean = 0, shown = 0;
  for (int trial = 0; trial < 48; ++trial) {
    const int half = 40 + static_cast<int>(random.Next() % 400);
    const double turns = 1 + static_cast<double>(random.Next() % 40) / 10;
    const double step = static_cast<double>(1 + random.Next() % 4);
    const double pitch = 30 * step, width = (trial % 3 == 0 ? 1 : 8) * step;
    Ring ring;
    for (int side = 0; side < 2; ++side) {
      for (int k = 0; k < half; ++k) {
        const int i = side == 0 ? k : half - 1 - k;
        const double t = turns * 2 * families::kPi * i / (half - 1);
        const double r = 10 * step + pitch * t / (2 * families::kPi) + (side == 0 ? width : 0);
        ring.push_back(Vect2D(step * std::round(r * std::cos(t) / step),
                              step * std::round(r * std::sin(t) / step)));
      }
    }
    const size_t moved = random.Next() % ring.size();
    switch (trial % 8 / 2) {
      case 0:
        break;
      case 1:
        ring[moved] = ring[random.Next() % ring.size()];
        break;
      case 2: {
        const size_t e = random.Next() % ring.size();
        const Vect2D& a = ring[e];
        const Vect2D& b = ring[(e + 1) % ring.size()];
        ring[moved] = Vect2D(std::floor((a.x + b.x) / 2), std::floor((a.y + b.y) / 2));
        break;
      }
      default:
        ring[moved] = Vect2D(ring[moved].x + step * static_cast<double>(random.Next() % 3),
                             ring[moved].y - step * static_cast<double>(random.Next() % 3));
    }
    if (trial % 5 == 1) ring = Reversed(ring);
    const PolygonRings r = Closed({ring});
    const bool expected = BruteForce(r);
    ASSERT_TRUE(SweepAgrees(r, expected)) << "trial " << trial << ", rings cross: " << expected;
    shown += chains::ShownSimple(r.points.data(), r.points.size());
    (expected ? crossing : clean) += 1;
  }
  EXPECT_GT(clean, 4);
  EXPECT_GT(crossing, 4);
  EXPECT_GT(shown, 4);
}

// Combs of hundreds of teeth on their bar, upright and on their side, with
// one vertex moved onto another vertex, into an edge, one unit across, or
// anywhere; half of them with teeth of random lengths and widths.
TEST(RingCrossingTest, AgreesWithEveryPairOnLargeCombs) {
  families::Random random(37);
  int crossing = 0, clean = 0;
  for (int trial = 0; trial < 32; ++trial) {
    const int teeth = 50 + static_cast<int>(random.Next() % 350);
    const bool uneven = trial % 4 >= 2;
    Ring top;
    double x = 0;
    for (int t = 0; t < teeth; ++t) {
      const double width = uneven ? static_cast<double>(1 + random.Next() % 3) : 2;
      const double length = uneven ? static_cast<double>(2 + random.Next() % 20) : 20;
      top.push_back(Vect2D(x, 0));
      top.push_back(Vect2D(x, length));
      top.push_back(Vect2D(x + width, length));
      top.push_back(Vect2D(x + width, 0));
      x += width + (uneven ? static_cast<double>(1 + random.Next() % 3) : 2);
    }
    // The bar under the teeth, from the last tooth back to the first.
    Ring ring = top;
    ring.back().y = -3;
    ring.push_back(Vect2D(0, -3));
    ring.erase(ring.begin());
    const size_t moved = random.Next() % ring.size();
    switch (trial % 8 / 2 + (trial % 2) * 4) {
      case 0:
      case 4:
        break;
      case 1:
        ring[moved] = ring[random.Next() % ring.size()];
        break;
      case 2:
      case 6: {
        const size_t e = random.Next() % ring.size();
        const Vect2D& a = ring[e];
        const Vect2D& b = ring[(e + 1) % ring.size()];
        ring[moved] = Vect2D(std::floor((a.x + b.x) / 2), std::floor((a.y + b.y) / 2));
        break;
      }
      case 5:
        ring[moved].x += 1;
        break;
      default:
        ring[moved] = Vect2D(static_cast<double>(random.Next() % static_cast<uint64_t>(x + 1)),
                             static_cast<double>(random.Next() % 24) - 3);
    }
    if (trial % 3 == 1) {
      for (Vect2D& p : ring) p = Vect2D(p.y, p.x);
    }
    if (trial % 5 == 2) ring = Reversed(ring);
    const PolygonRings r = Closed({ring});
    const bool expected = BruteForce(r);
    ASSERT_TRUE(SweepAgrees(r, expected)) << "trial " << trial << ", rings cross: " << expected;
    (expected ? crossing : clean) += 1;
  }
  EXPECT_GT(clean, 4);
  EXPECT_GT(crossing, 4);
}

// Rings of two chains whose x never turns back (the sweep's events then come
// from merging the chains instead of sorting, and most such rings are shown
// simple by walking the two chains side by side): on a coarse grid, with
// vertical edges walked either way, teeth like a comb's reaching out or
// into the gap, runs on the first and last line, chains that touch at a
// vertex, overlap along a stretch, have a vertex inside the other's edge or
// cross; the same rings started in the middle of a chain, walked the other
// way round, and with x and y swapped.
TEST(RingCrossingTest, AgreesWithEveryPairOnTwoChainRings) {
  families::Random random(29);
  int crossing = 0, clean = 0, shown = 0;
  for (int trial = 0; trial < 8000; ++trial) {
    const int grid = 4 + static_cast<int>(random.Next() % 10);
    const int n = 2 + static_cast<int>(random.Next() % 12);
    const double split = static_cast<double>(grid / 2);
    // Spikes reach from a chain's base out; teeth go towards the other
    // chain at one x and come back at the next.
    const auto chain = [&](double low, double high, double inward) {
      std::vector<double> xs;
      for (int i = 0; i < n; ++i) xs.push_back(static_cast<double>(random.Next() % grid));
      std::sort(xs.begin(), xs.end());
      Ring c;
      bool tooth = false;
      for (double x : xs) {
        const double y = low + static_cast<double>(random.Next() % (grid / 2 + 1));
        if (tooth) {
          c.push_back(Vect2D(x, inward));
          c.push_back(Vect2D(x, y));
          tooth = false;
          continue;
        }
        c.push_back(Vect2D(x, y));
        const uint64_t kind = random.Next() % 8;
        if (kind < 2) c.push_back(Vect2D(x, high - static_cast<double>(random.Next() % 3)));
        if (kind == 2) {
          c.push_back(Vect2D(x, inward));
          tooth = true;
        }
      }
      return c;
    };
    const double reach = static_cast<double>(random.Next() % 2);
    Ring lower = chain(0, split, split - reach), upper = chain(split, grid, split + reach);
    Ring ring = lower;
    for (auto it = upper.rbegin(); it != upper.rend(); ++it) ring.push_back(*it);
    std::rotate(ring.begin(), ring.begin() + static_cast<long>(random.Next() % ring.size()),
                ring.end());
    if (trial % 4 >= 2) ring = Reversed(ring);
    if (trial % 2 == 1) {
      for (Vect2D& p : ring) p = Vect2D(p.y, p.x);
    }
    const PolygonRings r = Closed({ring});
    const bool expected = BruteForce(r);
    ASSERT_TRUE(SweepAgrees(r, expected)) << "trial " << trial << ", rings cross: " << expected;
    // The shortcut alone never shows a ring simple that is not.
    const bool simple = monotone::ShownSimple(r.points.data(), r.points.size());
    ASSERT_FALSE(simple && expected) << "trial " << trial;
    shown += simple;
    (expected ? crossing : clean) += 1;
  }
  EXPECT_GT(clean, 400);
  EXPECT_GT(crossing, 400);
  EXPECT_GT(shown, 200);
}

// Many small rings on a grid inside a frame (each ring then needs only its
// own test when no two come near each other): rings in their own cells,
// some reaching into a neighbour's cell, touching the frame or crossing
// themselves; frames of four edges and of many, a few rings large.
TEST(RingCrossingTest, AgreesWithEveryPairOnRingsOnAGrid) {
  families::Random random(31);
  int crossing = 0, clean = 0;
  for (int trial = 0; trial < 1500; ++trial) {
    const int cells = 2 + static_cast<int>(random.Next() % 5);
    const double cell = 8;
    const double size = cells * cell;
    std::vector<Ring> rings;
    // The frame, its sides cut into pieces now and then.
    const int pieces = random.Next() % 3 == 0 ? 1 + static_cast<int>(random.Next() % 6) : 1;
    Ring frame;
    const Vect2D corners[] = {{-1, -1}, {size + 1, -1}, {size + 1, size + 1}, {-1, size + 1}};
    for (int c = 0; c < 4; ++c) {
      const Vect2D& a = corners[c];
      const Vect2D& b = corners[(c + 1) % 4];
      for (int k = 0; k < pieces; ++k) {
        frame.push_back(Vect2D(a.x + (b.x - a.x) * k / pieces, a.y + (b.y - a.y) * k / pieces));
      }
    }
    rings.push_back(frame);
    for (int cy = 0; cy < cells; ++cy) {
      for (int cx = 0; cx < cells; ++cx) {
        if (random.Next() % 4 == 0) continue;
        const double x = cx * cell, y = cy * cell;
        const int kind = static_cast<int>(random.Next() % 16);
        Ring ring;
        if (kind < 10) {
          // A square inside its cell.
          ring = {{x + 2, y + 2}, {x + 6, y + 2}, {x + 6, y + 6}, {x + 2, y + 6}};
        } else if (kind == 10) {
          ring = {{x + 2, y + 2}, {x + 6, y + 6}, {x + 6, y + 2}, {x + 2, y + 6}};  // a bow tie
        } else if (kind == 11) {
          ring = {{x + 2, y + 2}, {x + 9, y + 2}, {x + 9, y + 6}, {x + 2, y + 6}};  // reaching on
        } else if (kind == 12) {
          ring = {{x - 1, y + 2}, {x + 6, y + 2}, {x + 6, y + 6}};  // onto the frame or on
        } else {
          // Random points in the cell, sorted by angle: many edges.
          const int n = 3 + static_cast<int>(random.Next() % (kind == 15 ? 20 : 6));
          for (int i = 0; i < n; ++i) {
            ring.push_back(Vect2D(x + 1 + static_cast<double>(random.Next() % 7),
                                  y + 1 + static_cast<double>(random.Next() % 7)));
          }
          std::sort(ring.begin(), ring.end(), [&](const Vect2D& p, const Vect2D& q) {
            return std::atan2(p.y - y - 4, p.x - x - 4) < std::atan2(q.y - y - 4, q.x - x - 4);
          });
        }
        if (random.Next() % 2 == 0) ring = Reversed(ring);
        rings.push_back(ring);
      }
    }
    const PolygonRings r = Closed(rings);
    const bool expected = BruteForce(r);
    ASSERT_TRUE(SweepAgrees(r, expected)) << "trial " << trial << ", rings cross: " << expected;
    (expected ? crossing : clean) += 1;
  }
  EXPECT_GT(clean, 200);
  EXPECT_GT(crossing, 200);
}

TEST(RingCrossingTest, TriangulateRefusesCrossingRingsWithAReason) {
  PolygonRings r = testing::RingsOf({{{0, 0}, {2, 2}, {2, 0}, {0, 2}, {0, 0}}});
  r.triangles.push_back({0, 1, 2});
  for (Strategy strategy : {Strategy::kFast, Strategy::kLiteral}) {
    const testing::Outcome o = testing::RunCaptured(r, strategy);
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(r.triangles.size(), 1u);  // nothing handed back
    EXPECT_EQ(o.err,
              "triangulation refused: the rings cross, edge (0, 0)-(2, 2) meets edge (2, 0)-(0, "
              "2)\n");
  }
  PolygonRings facade = testing::RingsOf({{{0, 0}, {2, 2}, {2, 0}, {0, 2}, {0, 0}}});
  ::testing::internal::CaptureStderr();
  ::testing::internal::CaptureStdout();
  EXPECT_FALSE(facade.Triangulate());
  ::testing::internal::GetCapturedStdout();
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("the rings cross"), std::string::npos);
  EXPECT_TRUE(facade.triangles.empty());
}

TEST(RingCrossingTest, TouchingLobesAreTriangulated) {
  PolygonRings r = testing::RingsOf({{{0, 0}, {2, 2}, {4, 0}, {4, 4}, {2, 2}, {0, 4}, {0, 0}}});
  const testing::Outcome o = testing::RunCaptured(r);
  ASSERT_TRUE(o.ok) << o.err;
  EXPECT_EQ(r.triangles.size(), 2u);
}

}  // namespace
}  // namespace tarvo::triangle
