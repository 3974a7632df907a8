// The two forms of the scan-line fill side by side: the merged form covers
// exactly the points that the slab form covers, once each, in far fewer
// trapezoids where slabs would multiply them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "conversion/ScanLine.h"
#include "tests/triangle/PolygonFamilies.h"

namespace tarvo::testing {
namespace {

using conversion::scanline::MergedTrapezoids;
using conversion::scanline::Point;
using conversion::scanline::Segment;
using conversion::scanline::SlabTrapezoids;
using conversion::scanline::Trapezoid;

using Figures = std::vector<std::vector<Point>>;

std::vector<Segment> Segments(const Figures& figures) {
  std::vector<Segment> segments;
  for (const auto& f : figures) {
    for (size_t k = 0; k < f.size(); ++k) segments.push_back({f[k], f[(k + 1) % f.size()]});
  }
  return segments;
}

std::vector<Trapezoid> Slabs(const Figures& figures, bool nonzero) {
  std::vector<Trapezoid> out;
  EXPECT_TRUE(SlabTrapezoids(Segments(figures), nonzero, ~uint64_t{0}, out));
  return out;
}

std::vector<Trapezoid> Merged(const Figures& figures, bool nonzero) {
  std::vector<Trapezoid> out;
  MergedTrapezoids(Segments(figures), nonzero, [&](const Trapezoid& t) { out.push_back(t); });
  return out;
}

double Area(const std::vector<Trapezoid>& trapezoids) {
  double area = 0;
  for (const Trapezoid& t : trapezoids) {
    const Point p[4] = {t.lLo, t.lHi, t.rHi, t.rLo};
    double twice = 0;
    for (int i = 0; i < 4; ++i) twice += p[i].x * p[(i + 1) % 4].y - p[i].y * p[(i + 1) % 4].x;
    area += std::fabs(twice) / 2;
  }
  return area;
}

// How many trapezoids hold the point strictly inside.
int Cover(const std::vector<Trapezoid>& trapezoids, double x, double y) {
  int count = 0;
  for (const Trapezoid& t : trapezoids) {
    if (y <= t.lLo.y || y >= t.lHi.y) continue;
    const double f = (y - t.lLo.y) / (t.lHi.y - t.lLo.y);
    const double xl = t.lLo.x + (t.lHi.x - t.lLo.x) * f;
    const double xr = t.rLo.x + (t.rHi.x - t.rLo.x) * f;
    if (x > std::min(xl, xr) && x < std::max(xl, xr)) ++count;
  }
  return count;
}

// Random figures on a coarse grid: shared and repeated edges, vertices on
// edges, crossings of every kind, both rules. The probe points lie off the
// grid's lines, so none falls on a trapezoid's side.
TEST(ScanLineForms, MergedCoversWhatSlabsCover) {
  triangle::families::Random random(17);
  for (int trial = 0; trial < 3000; ++trial) {
    const bool nonzero = trial % 2 == 1;
    const int grid = 2 + static_cast<int>(random.Next() % 10);
    Figures figures(1 + random.Next() % 4);
    for (auto& f : figures) {
      const int n = 3 + static_cast<int>(random.Next() % 8);
      for (int i = 0; i < n; ++i) {
        f.push_back({double(random.Next() % grid) * 25, double(random.Next() % grid) * 25});
      }
    }
    const auto slabs = Slabs(figures, nonzero);
    const auto merged = Merged(figures, nonzero);
    ASSERT_NEAR(Area(merged), Area(slabs), 1e-9 * std::max(1.0, Area(slabs))) << "trial " << trial;
    if (trial % 10 != 0) continue;
    for (double x = 0.0137; x < 25.0 * grid; x += 3.1) {
      for (double y = 0.0291; y < 25.0 * grid; y += 3.3) {
        const int inSlabs = Cover(slabs, x, y);
        ASSERT_LE(inSlabs, 1) << "trial " << trial << " at " << x << ", " << y;
        ASSERT_EQ(Cover(merged, x, y), inSlabs) << "trial " << trial << " at " << x << ", " << y;
      }
    }
  }
}

// Where slabs multiply trapezoids (spikes, a row of figures side by side),
// the merged form needs a few per edge.
TEST(ScanLineForms, MergedStaysWithinAFewTrapezoidsPerEdge) {
  namespace families = triangle::families;
  Figures row;
  for (int k = 0; k < 500; ++k) {  // a hatch: thin slanted bars side by side
    const double x = 40.0 * k;
    row.push_back({{x, 0}, {x + 10, 0}, {x + 310, 3000}, {x + 300, 3000}});
  }
  std::vector<std::pair<std::string, Figures>> cases = {{"row of bars", row}};
  for (const char* name : {"star", "spiky", "spiral"}) {
    for (const families::Family& f : families::AllFamilies()) {
      if (std::string(f.name) != name) continue;
      Figures figures;
      for (const auto& ring : f.make(2000)) {
        figures.emplace_back();
        for (const auto& p : ring) figures.back().push_back({double(p.x), double(p.y)});
      }
      cases.push_back({name, figures});
    }
  }
  for (const auto& [name, figures] : cases) {
    size_t edges = 0;
    for (const auto& f : figures) edges += f.size();
    for (bool nonzero : {false, true}) {
      const auto slabs = Slabs(figures, nonzero);
      const auto merged = Merged(figures, nonzero);
      EXPECT_LT(merged.size(), 2 * edges) << name;
      EXPECT_NEAR(Area(merged), Area(slabs), 1e-9 * Area(slabs)) << name;
    }
  }
}

// Heights far beyond device units (too far apart to share a sort word with
// the edge) are ordered by their ranks: overlapping rectangles give the same
// trapezoids, corner for corner and in the same order, whether their heights
// are small or spread over 2^58 units by an order-keeping map.
TEST(ScanLineForms, FarApartHeightsGiveTheSameTrapezoids) {
  triangle::families::Random random(29);
  auto far = [](double k) { return (k - 4) * 36028797018963968.0; };  // 2^55 a step
  for (int trial = 0; trial < 200; ++trial) {
    Figures small, spread;
    for (int r = 0; r < 10; ++r) {
      double x0 = double(random.Next() % 9), x1 = double(random.Next() % 9);
      double y0 = double(random.Next() % 9), y1 = double(random.Next() % 9);
      if (x0 == x1 || y0 == y1) continue;
      small.push_back({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
      spread.push_back({{x0, far(y0)}, {x1, far(y0)}, {x1, far(y1)}, {x0, far(y1)}});
    }
    for (bool nonzero : {false, true}) {
      const auto slabs = Slabs(small, nonzero), spreadSlabs = Slabs(spread, nonzero);
      const auto merged = Merged(small, nonzero), spreadMerged = Merged(spread, nonzero);
      for (const auto& [mine, theirs] :
           {std::pair{&slabs, &spreadSlabs}, {&merged, &spreadMerged}}) {
        ASSERT_EQ(mine->size(), theirs->size()) << "trial " << trial;
        for (size_t i = 0; i < mine->size(); ++i) {
          const Trapezoid& a = (*mine)[i];
          const Trapezoid& b = (*theirs)[i];
          const bool same = a.lLo.x == b.lLo.x && a.lHi.x == b.lHi.x && a.rHi.x == b.rHi.x &&
                            a.rLo.x == b.rLo.x && far(a.lLo.y) == b.lLo.y &&
                            far(a.lHi.y) == b.lHi.y && far(a.rHi.y) == b.rHi.y &&
                            far(a.rLo.y) == b.rLo.y;
          ASSERT_TRUE(same) << "trial " << trial << ", trapezoid " << i;
        }
      }
    }
    EXPECT_EQ(conversion::scanline::SlabCountBound(Segments(spread)),
              conversion::scanline::SlabCountBound(Segments(small)));
  }
}

// The slab form gives up as soon as its count bound passes the budget.
TEST(ScanLineForms, SlabFormStopsAtTheBudget) {
  namespace families = triangle::families;
  const families::DevicePolygon polygon = families::Star(400);
  Figures star(1);
  for (const auto& p : polygon.front()) star[0].push_back({double(p.x), double(p.y)});
  const auto segments = Segments(star);
  const uint64_t bound = conversion::scanline::SlabCountBound(segments);
  std::vector<Trapezoid> out;
  EXPECT_TRUE(SlabTrapezoids(segments, false, bound, out));
  EXPECT_LE(out.size(), bound);
  out.clear();
  EXPECT_FALSE(SlabTrapezoids(segments, false, bound / 2, out));
  EXPECT_LE(out.size(), bound / 2);
}

// Ends whose x spread over 2^32 units or more do not fit the sweep's 32-bit
// records, which then keep them whole: figures with x scaled by 2^33 give
// the same trapezoids, corner for corner and in the same order, with x
// scaled alike (a power of two scales every rounded step exactly).
TEST(ScanLineForms, WideEndsGiveTheScaledTrapezoids) {
  triangle::families::Random random(37);
  constexpr double kScale = 8589934592.0;  // 2^33
  for (int trial = 0; trial < 100; ++trial) {
    Figures small, wide;
    for (int f = 0; f < 3; ++f) {
      small.emplace_back();
      wide.emplace_back();
      const int n = 3 + static_cast<int>(random.Next() % 12);
      for (int k = 0; k < n; ++k) {
        const double x = double(random.Next() % 30), y = double(random.Next() % 20);
        small.back().push_back({x, y});
        wide.back().push_back({x * kScale, y});
      }
    }
    for (bool nonzero : {false, true}) {
      const auto slabs = Slabs(small, nonzero), wideSlabs = Slabs(wide, nonzero);
      const auto merged = Merged(small, nonzero), wideMerged = Merged(wide, nonzero);
      for (const auto& [mine, theirs] : {std::pair{&slabs, &wideSlabs}, {&merged, &wideMerged}}) {
        ASSERT_EQ(mine->size(), theirs->size()) << "trial " << trial;
        for (size_t i = 0; i < mine->size(); ++i) {
          const Trapezoid& a = (*mine)[i];
          const Trapezoid& b = (*theirs)[i];
          const bool same = a.lLo.x * kScale == b.lLo.x && a.lHi.x * kScale == b.lHi.x &&
                            a.rHi.x * kScale == b.rHi.x && a.rLo.x * kScale == b.rLo.x &&
                            a.lLo.y == b.lLo.y && a.lHi.y == b.lHi.y && a.rHi.y == b.rHi.y &&
                            a.rLo.y == b.rLo.y;
          ASSERT_TRUE(same) << "trial " << trial << ", trapezoid " << i;
        }
      }
    }
  }
}

// Figures of device points go to the fill without a copy as segments: the
// same trapezoids, corner for corner and in the same order, and the same
// form as the segments that they stand for (each point to the next, the
// last to the first when closed, x and y exchanged when asked), whether
// they take the slab form or the merged one.
TEST(ScanLineForms, FiguresGiveWhatTheirSegmentsGive) {
  using conversion::FigureView;
  using conversion::scanline::FillTrapezoids;
  using conversion::scanline::Form;
  triangle::families::Random random(31);
  for (int trial = 0; trial < 300; ++trial) {
    std::vector<std::vector<DevicePoint>> points;
    std::vector<FigureView> figures;
    const int count = 1 + static_cast<int>(random.Next() % 4);
    // Many vertices take the merged form; a few, the slab form. Some
    // figures have one or two points; some trials add a ring of more
    // vertices than a small sort takes, several at most heights.
    const int most = trial % 3 == 0 ? 60 : 8;
    for (int f = 0; f < count; ++f) {
      points.emplace_back();
      const int n = trial % 7 == 2 && f == 0 ? 1 + trial % 2
                                             : 3 + static_cast<int>(random.Next() % most);
      for (int i = 0; i < n; ++i) {
        points.back().push_back({static_cast<int32_t>(random.Next() % 40) - 20,
                                 static_cast<int32_t>(random.Next() % 25)});
      }
    }
    if (trial % 10 == 1) {
      points.emplace_back();
      constexpr int kRing = 600;
      for (int i = 0; i < kRing; ++i) {
        const double a = 2 * 3.141592653589793 * i / kRing;
        const double r = 60 + static_cast<double>(random.Next() % 40);
        points.back().push_back({static_cast<int32_t>(std::lround(r * std::cos(a))),
                                 static_cast<int32_t>(std::lround(r * std::sin(a)))});
      }
    }
    for (size_t f = 0; f < points.size(); ++f) {
      figures.push_back({points[f].data(), static_cast<int32_t>(points[f].size()), f % 2 == 0});
    }
    for (const bool swapped : {false, true}) {
      std::vector<Segment> segments;
      auto at = [swapped](DevicePoint p) {
        return swapped ? Point{double(p.y), double(p.x)} : Point{double(p.x), double(p.y)};
      };
      for (const FigureView& f : figures) {
        for (int32_t k = 1; k < f.count; ++k)
          segments.push_back({at(f.points[k - 1]), at(f.points[k])});
        if (f.closed) segments.push_back({at(f.points[f.count - 1]), at(f.points[0])});
      }
      for (const bool nonzero : {false, true}) {
        const uint64_t budget = conversion::scanline::SlabBudget(segments.size());
        std::vector<Trapezoid> mine, theirs;
        const Form figureForm = FillTrapezoids(figures, swapped, nonzero, budget,
                                               [&](const Trapezoid& t) { mine.push_back(t); });
        const Form segmentForm = FillTrapezoids(segments, nonzero, budget,
                                                [&](const Trapezoid& t) { theirs.push_back(t); });
        ASSERT_EQ(figureForm, segmentForm) << "trial " << trial;
        ASSERT_EQ(mine.size(), theirs.size()) << "trial " << trial;
        for (size_t i = 0; i < mine.size(); ++i) {
          const Trapezoid& a = mine[i];
          const Trapezoid& b = theirs[i];
          const bool same = a.lLo.x == b.lLo.x && a.lLo.y == b.lLo.y && a.lHi.x == b.lHi.x &&
                            a.lHi.y == b.lHi.y && a.rHi.x == b.rHi.x && a.rHi.y == b.rHi.y &&
                            a.rLo.x == b.rLo.x && a.rLo.y == b.rLo.y;
          ASSERT_TRUE(same) << "trial " << trial << ", trapezoid " << i;
        }
      }
    }
  }
}

}  // namespace
}  // namespace tarvo::testing
