// Which rings the bounding-box shortcut shows apart: the frame stands for
// itself by its edges, small rings by their boxes; boxes that touch are not
// apart, and a ring's own boxes never count against it.
#include <gtest/gtest.h>

#include <vector>

#include "triangle/RingsApart.h"

namespace tarvo::triangle {
namespace {

struct Case {
  const char* name;
  std::vector<std::vector<Vect2D>> rings;
  bool apart;
};

bool Apart(const std::vector<std::vector<Vect2D>>& rings) {
  std::vector<Vect2D> points;
  std::vector<IndexedEdge> edges;
  std::vector<size_t> starts;
  for (const auto& ring : rings) {
    starts.push_back(edges.size());
    const auto first = static_cast<int32_t>(points.size());
    points.insert(points.end(), ring.begin(), ring.end());
    for (int32_t i = 0; i < static_cast<int32_t>(ring.size()); ++i) {
      const int32_t next = i + 1 == static_cast<int32_t>(ring.size()) ? 0 : i + 1;
      edges.push_back({first + i, first + next});
    }
  }
  return RingsApart(points, edges, starts);
}

std::vector<Vect2D> Square(double x, double y, double s) {
  return {{x, y}, {x + s, y}, {x + s, y + s}, {x, y + s}};
}

TEST(RingsApartTest, TableOfRings) {
  const Case cases[] = {
      {"one ring", {Square(0, 0, 10)}, false},
      {"two squares apart", {Square(0, 0, 1), Square(5, 0, 1)}, true},
      {"squares whose boxes touch", {Square(0, 0, 1), Square(1, 0, 1)}, false},
      {"squares inside a frame", {Square(0, 0, 100), Square(10, 10, 5), Square(60, 60, 5)}, true},
      {"a square touching the frame", {Square(0, 0, 100), Square(0, 10, 5)}, false},
      {"a square across the frame", {Square(0, 0, 100), Square(95, 10, 10)}, false},
      {"a square over a diagonal edge",  // boxes meet, the edges do not: says nothing
       {{{0, 0}, {100, 100}, {0, 100}}, Square(60, 20, 5)},
       false},
      {"a square beside a diagonal edge",
       {{{0, 0}, {100, 0}, {100, 100}, {90, 100}, {90, 10}, {0, 10}}, Square(20, 30, 5)},
       true},
      {"a point not finite", {Square(0, 0, 1), {{5, 0}, {6, 0}, {6, 1.0 / 0.0}}}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(Apart(c.rings), c.apart) << c.name;
}

}  // namespace
}  // namespace tarvo::triangle
