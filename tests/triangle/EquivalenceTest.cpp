// The fast triangulation must hand back exactly the triangles, in exactly
// the order, of the plain algorithm: the order of the triangles is the order
// of the solids in the drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/triangle/PolygonFamilies.h"
#include "tests/triangle/TriangleTestSupport.h"

namespace tarvo::triangle {
namespace {

struct Run {
  testing::Outcome outcome;
  std::vector<IndexTriple> triangles;
};

Run RunWith(const PolygonRings& input, Strategy strategy, bool checked) {
  PolygonRings rings = input;
  Run run;
  run.outcome = checked ? testing::RunCaptured(rings, strategy)
                        : testing::RunCapturedUnchecked(rings, strategy);
  run.triangles = rings.triangles;
  return run;
}

void ExpectSameResult(const PolygonRings& input, const std::string& what, bool checked = true) {
  const Run literal = RunWith(input, Strategy::kLiteral, checked);
  const Run fast = RunWith(input, Strategy::kFast, checked);
  ASSERT_EQ(fast.outcome.ok, literal.outcome.ok) << what;
  EXPECT_EQ(fast.outcome.err, literal.outcome.err) << what;
  ASSERT_EQ(fast.triangles.size(), literal.triangles.size()) << what;
  for (size_t i = 0; i < fast.triangles.size(); ++i) {
    const IndexTriple& f = fast.triangles[i];
    const IndexTriple& l = literal.triangles[i];
    ASSERT_TRUE(f.a == l.a && f.b == l.b && f.c == l.c) << what << ": triangle " << i;
  }
}

TEST(EquivalenceTest, SampleFiles) {
  const std::filesystem::path dir = std::filesystem::path(TARVO_SAMPLES_DIR) / "polys";
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() != ".poly") continue;
    const std::string name = entry.path().filename().string();
    // The plain algorithm takes seconds on the largest collinear polygon;
    // its 1000-point form covers the same paths.
    if (name == "collinear_10000.poly") continue;
    ExpectSameResult(families::ToRings(families::ReadPolyFile(entry.path().string())), name);
    ++files;
  }
  EXPECT_GT(files, 0);
}

TEST(EquivalenceTest, GeneratedFamilies) {
  for (const families::Family& f : families::AllFamilies()) {
    for (int n : {40, 333, 2000}) {
      ExpectSameResult(families::ToRings(f.make(n)), std::string(f.name) + " " + std::to_string(n));
    }
  }
}

// Small random rings on a coarse grid: collinear points, points on edges,
// shared vertices, crossings, and every failure path of the triangulator.
TEST(EquivalenceTest, DegenerateRandomRings) {
  const testing::ScratchDirectory scratch;
  families::Random random(5);
  for (int trial = 0; trial < 3000; ++trial) {
    PolygonRings r;
    const int rings = 1 + static_cast<int>(random.Next() % 3);
    for (int k = 0; k < rings; ++k) {
      const int n = 3 + static_cast<int>(random.Next() % 7);
      for (int i = 0; i < n; ++i) {
        r.points.push_back(
            Vect2D(static_cast<double>(random.Next() % 7), static_cast<double>(random.Next() % 7)));
      }
      r.points.push_back(r.points[r.points.size() - n]);
      r.ringSizes.push_back(n + 1);
    }
    // Crossing rings too: the phases must agree on whatever they make of them.
    ExpectSameResult(r, "trial " + std::to_string(trial), false);
  }
}

// Points repeated exactly, and points within the merge tolerance of others:
// the fast form merges without its map only when no such neighbours exist.
TEST(EquivalenceTest, RepeatedAndNearlyRepeatedPoints) {
  families::Random random(9);
  for (int trial = 0; trial < 500; ++trial) {
    PolygonRings r;
    const bool near = trial % 2 == 1;
    const int n = 5 + static_cast<int>(random.Next() % 20);
    for (int i = 0; i < n; ++i) {
      const double a = 2 * families::kPi * i / n;
      r.points.push_back(Vect2D(100 * std::cos(a), 100 * std::sin(a)));
      if (random.Next() % 3 == 0) {
        const double jitter = near ? (random.Next() % 3) * 4e-13 : 0.0;
        r.points.push_back(Vect2D(r.points.back().x + jitter, r.points.back().y));
      }
    }
    r.points.push_back(r.points.front());
    r.ringSizes.push_back(static_cast<int32_t>(r.points.size()));
    ExpectSameResult(r, "trial " + std::to_string(trial));
  }
}

}  // namespace
}  // namespace tarvo::triangle
