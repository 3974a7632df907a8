// The crossing sweep's status against a plain ordered list: long random
// sequences of insertions (also next to a given place), removals and
// replacements, deep enough to split and empty leaves and inner nodes, with
// the order and both neighbours checked after every step.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "tests/triangle/PolygonFamilies.h"
#include "triangle/SweepStatus.h"

namespace tarvo::triangle::sweep {
namespace {

// Horizontal edges at distinct heights: their order is the order of y.
Entry Level(double y, uint32_t edge) { return Entry{{-1.0, y}, {1.0, y}, edge}; }

struct Model {
  std::map<double, uint32_t> byHeight;  // height -> edge
  std::vector<double> heightOf;         // per edge, while in
};

// The edge's entry and both its neighbours as the model has them.
void ExpectSame(const Status& status, const Model& model, uint32_t edge, const char* step) {
  const auto it = model.byHeight.find(model.heightOf[edge]);
  const Status::Place place = status.Find(edge);
  ASSERT_EQ(status.At(place).edge, edge) << step;
  const Entry* below = status.BelowOf(place);
  const Entry* above = status.AboveOf(place);
  if (it == model.byHeight.begin()) {
    EXPECT_EQ(below, nullptr) << step;
  } else {
    ASSERT_NE(below, nullptr) << step;
    EXPECT_EQ(below->edge, std::prev(it)->second) << step;
  }
  if (std::next(it) == model.byHeight.end()) {
    EXPECT_EQ(above, nullptr) << step;
  } else {
    ASSERT_NE(above, nullptr) << step;
    EXPECT_EQ(above->edge, std::next(it)->second) << step;
  }
}

// Walks the whole status from its lowest entry through the neighbours.
void ExpectOrder(const Status& status, const Model& model) {
  if (model.byHeight.empty()) return;
  const uint32_t lowest = model.byHeight.begin()->second;
  Status::Place place = status.Find(lowest);
  ASSERT_EQ(status.BelowOf(place), nullptr);
  size_t seen = 0;
  for (const auto& [height, edge] : model.byHeight) {
    ASSERT_EQ(status.At(place).edge, edge) << "entry " << seen;
    ASSERT_EQ(status.At(place).l.y, height);
    ++seen;
    const Entry* above = status.AboveOf(place);
    if (seen == model.byHeight.size()) {
      EXPECT_EQ(above, nullptr);
    } else {
      ASSERT_NE(above, nullptr);
      place = status.Find(above->edge);
    }
  }
}

TEST(SweepStatusTest, KeepsTheOrderOfAListThroughGrowthAndShrinking) {
  for (const bool plain : {true, false}) {
    constexpr uint32_t kEdges = 6000;
    families::Random random(plain ? 5 : 6);
    Status status(kEdges, Orientation(plain));
    Model model;
    model.heightOf.assign(kEdges, 0);
    std::vector<uint32_t> in, out;
    for (uint32_t e = 0; e < kEdges; ++e) out.push_back(e);
    // Grows to thousands of entries (several levels of inner nodes), shrinks
    // to none, grows again: every kind of split and removal happens.
    for (int step = 0; step < 60000; ++step) {
      const int phase = (step / 15000) % 2;  // 0: mostly growing, 1: mostly shrinking
      const uint64_t roll = random.Next() % 100;
      const bool grow = !out.empty() && (in.empty() || roll < (phase == 0 ? 70u : 10u));
      if (grow) {
        const size_t pick = random.Next() % out.size();
        const uint32_t edge = out[pick];
        out[pick] = out.back();
        out.pop_back();
        double y;
        do {
          y = static_cast<double>(random.Next() % 1000000);
        } while (model.byHeight.count(y) != 0);
        Status::Place place;
        if (!in.empty() && random.Next() % 2 == 0) {
          // Next to an entry: right above or below it, or elsewhere (then
          // the search).
          const uint32_t near = in[random.Next() % in.size()];
          const auto it = model.byHeight.find(model.heightOf[near]);
          const uint64_t where = random.Next() % 3;
          if (where == 0 && std::next(it) != model.byHeight.end()) {
            y = it->first + std::floor((std::next(it)->first - it->first) / 2);
          } else if (where == 1 && it != model.byHeight.begin()) {
            y = std::prev(it)->first + std::floor((it->first - std::prev(it)->first) / 2);
          } else if (where < 2) {
            y = it->first + (where == 0 ? 0.5 : -0.5);  // beyond either end
          }
          if (model.byHeight.count(y) != 0) continue;
          place = status.InsertNear(status.Find(near), Level(y, edge));
        } else {
          place = status.Insert(Level(y, edge));
        }
        ASSERT_EQ(status.At(place).edge, edge);
        model.byHeight[y] = edge;
        model.heightOf[edge] = y;
        in.push_back(edge);
        ExpectSame(status, model, edge, "insert");
      } else if (roll % 3 == 0) {
        // Another edge at the same height takes an edge's place.
        const size_t pick = random.Next() % in.size();
        if (out.empty()) continue;
        const uint32_t old = in[pick];
        const size_t outPick = random.Next() % out.size();
        const uint32_t edge = out[outPick];
        out[outPick] = old;
        in[pick] = edge;
        const double y = model.heightOf[old];
        status.Replace(status.Find(old), Level(y, edge));
        model.byHeight[y] = edge;
        model.heightOf[edge] = y;
        ExpectSame(status, model, edge, "replace");
      } else {
        const size_t pick = random.Next() % in.size();
        const uint32_t edge = in[pick];
        in[pick] = in.back();
        in.pop_back();
        out.push_back(edge);
        const auto it = model.byHeight.find(model.heightOf[edge]);
        const uint32_t below = it == model.byHeight.begin() ? kEdges : std::prev(it)->second;
        status.Erase(status.Find(edge));
        model.byHeight.erase(it);
        if (below != kEdges) ExpectSame(status, model, below, "erase");
      }
      if (step % 97 == 0) {
        ASSERT_TRUE(status.Sound()) << "step " << step;
      }
      if (step % 5000 == 0) ExpectOrder(status, model);
    }
    ExpectOrder(status, model);
    EXPECT_TRUE(status.Sound());
  }
}

TEST(SweepStatusTest, OrdersEdgesByTheSideOfTheEarlierOne) {
  const Orientation exact(false);
  const Entry low{{0, 0}, {10, 0}, 0};
  const Entry rising{{2, -1}, {4, 5}, 1};   // starts below low's line
  const Entry falling{{3, 1}, {9, -4}, 2};  // starts above it
  EXPECT_TRUE(Below(rising, low, exact));
  EXPECT_FALSE(Below(low, rising, exact));
  EXPECT_TRUE(Below(low, falling, exact));
  // Starting on the line: the other end decides.
  const Entry onLine{{5, 0}, {7, 2}, 3};
  EXPECT_TRUE(Below(low, onLine, exact));
  // Collinear: by position, both ways the same.
  const Entry along{{4, 0}, {12, 0}, 4};
  EXPECT_TRUE(Below(low, along, exact));
  EXPECT_FALSE(Below(along, low, exact));
  EXPECT_FALSE(Below(low, low, exact));
}

TEST(SweepStatusTest, PlainOrientationOnlyWhereItIsExact) {
  // Integers no further apart than 2^26: the plain products are exact.
  EXPECT_TRUE(Orientation::PlainSuits(-33554432.0, 33554432.0, 0, 1, true));
  EXPECT_FALSE(Orientation::PlainSuits(-33554432.0, 33554433.0, 0, 1, true));
  EXPECT_FALSE(Orientation::PlainSuits(0, 1, 0, 1, false));
  // Beyond 32 bits, however close together.
  EXPECT_FALSE(Orientation::PlainSuits(2147483647.0, 2147483648.0, 0, 1, true));
  EXPECT_FALSE(Orientation::PlainSuits(0, 1, -2147483649.0, -2147483648.0, true));
  for (const double v : {0.0, -0.0, 3.0, -3.0, 2147483647.0, -2147483648.0, 33554432.0}) {
    EXPECT_TRUE(Orientation::Integral(v)) << v;
  }
  for (const double v : {0.5, -0.5, 1e-300, -2.25, 2147483646.5, 0.1}) {
    EXPECT_FALSE(Orientation::Integral(v)) << v;
  }
  // Near the limit both forms agree on a nearly collinear triple.
  const Vect2D a{-33554432.0, -33554431.0}, b{33554432.0, 33554431.0}, c{1.0, 1.0};
  EXPECT_EQ(Orientation(true)(a, b, c), Orientation(false)(a, b, c));
  EXPECT_EQ(Orientation(true)(a, b, Vect2D{0, 0}), 0);
}

}  // namespace
}  // namespace tarvo::triangle::sweep
