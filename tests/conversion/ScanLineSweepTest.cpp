// The sweep under both scan-line forms keeps its active edges in their
// left-to-right order, however an edge found its place (by a search, in the
// place of the edge of its figure that just left, beside the edge that
// entered before it, or a walk from an active edge of its figure), and answers which of two edges comes first as its
// order does.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "conversion/ScanLineSweep.h"
#include "tests/triangle/PolygonFamilies.h"

namespace tarvo::testing {
namespace {

using conversion::scanline::Point;
using conversion::scanline::Segment;
using conversion::scanline::Sweep;
using conversion::scanline::SweepListener;
using conversion::scanline::XAt;

class OrderCheck final : public SweepListener {
 public:
  explicit OrderCheck(const Sweep& sweep) : sweep_(sweep) {}

  bool Span(double lo, double hi) override {
    const double mid = (lo + hi) * 0.5;
    std::vector<int32_t> order;
    for (int32_t id = sweep_.First(); id >= 0; id = sweep_.Next(id)) order.push_back(id);
    EXPECT_EQ(static_cast<int32_t>(order.size()), sweep_.ActiveCount());
    for (size_t i = 0; i < order.size(); ++i) {
      if (i > 0) {
        EXPECT_EQ(sweep_.Prev(order[i]), order[i - 1]);
        // No edge passes another inside a span: left to right at its middle.
        const double left = XAt(sweep_.edges()[order[i - 1]], mid);
        const double right = XAt(sweep_.edges()[order[i]], mid);
        EXPECT_LE(left, right + 1e-6 * (1 + std::fabs(right))) << "at " << mid;
      }
      // Before agrees with the order, near and far.
      for (size_t j = i + 1; j < order.size(); j += 1 + j / 4) {
        EXPECT_TRUE(sweep_.Before(order[i], order[j]));
        EXPECT_FALSE(sweep_.Before(order[j], order[i]));
      }
      EXPECT_FALSE(sweep_.Before(order[i], order[i]));
    }
    ++spans;
    return !::testing::Test::HasFailure();
  }
  void Leaving(int32_t, double) override {}
  void Changed(double, const std::vector<int32_t>&) override {}

  int spans = 0;

 private:
  const Sweep& sweep_;
};

std::vector<Segment> Closed(const std::vector<std::vector<Point>>& figures) {
  std::vector<Segment> segments;
  for (const auto& f : figures) {
    for (size_t k = 0; k < f.size(); ++k) segments.push_back({f[k], f[(k + 1) % f.size()]});
  }
  return segments;
}

std::vector<std::vector<Point>> Family(const char* name, int n) {
  std::vector<std::vector<Point>> figures;
  for (const auto& f : triangle::families::AllFamilies()) {
    if (std::string(f.name) != name) continue;
    for (const auto& ring : f.make(n)) {
      figures.emplace_back();
      for (const auto& p : ring) figures.back().push_back({double(p.x), double(p.y)});
    }
  }
  return figures;
}

TEST(ScanLineSweep, ActiveEdgesStayInTheirOrder) {
  std::vector<std::pair<std::string, std::vector<Segment>>> cases;
  // Lowest vertices everywhere, spikes crossing a slab by thousands, teeth
  // entering at one height, rings inside rings.
  for (const char* name : {"spiky", "random", "star", "comb", "holes", "spiral", "circle"}) {
    cases.push_back({name, Closed(Family(name, 600))});
  }
  // Random figures on a coarse grid: shared vertices and edges, vertices on
  // edges, crossings, open figures.
  triangle::families::Random random(23);
  for (int trial = 0; trial < 400; ++trial) {
    const int grid = 2 + static_cast<int>(random.Next() % 9);
    std::vector<Segment> segments;
    const int figures = 1 + static_cast<int>(random.Next() % 4);
    for (int f = 0; f < figures; ++f) {
      const int n = 3 + static_cast<int>(random.Next() % 9);
      std::vector<Point> points;
      for (int i = 0; i < n; ++i) {
        points.push_back({double(random.Next() % grid) * 25, double(random.Next() % grid) * 25});
      }
      for (int i = 1; i < n; ++i) segments.push_back({points[i - 1], points[i]});
      if (random.Next() % 4 != 0) segments.push_back({points[n - 1], points[0]});
    }
    cases.push_back({"random " + std::to_string(trial), segments});
  }
  for (const auto& [name, segments] : cases) {
    Sweep sweep(segments);
    OrderCheck check(sweep);
    EXPECT_TRUE(sweep.Run(check)) << name;
    if (!sweep.edges().empty()) {
      EXPECT_GT(check.spans, 0) << name;
    }
    if (::testing::Test::HasFailure()) FAIL() << name;
  }
}

}  // namespace
}  // namespace tarvo::testing
