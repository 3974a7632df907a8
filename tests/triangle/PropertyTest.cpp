// Generated polygons of every family, both ring directions: the result is a
// valid triangulation of the even-odd region.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "tests/triangle/PolygonFamilies.h"
#include "tests/triangle/TriangleTestSupport.h"
#include "triangle/MeshCheck.h"

namespace tarvo::triangle {
namespace {

struct PropertyCase {
  const families::Family* family;
  int n;
  bool reversed;
};

std::string CaseName(const ::testing::TestParamInfo<PropertyCase>& info) {
  return std::string(info.param.family->name) + "_" + std::to_string(info.param.n) +
         (info.param.reversed ? "_cw" : "_ccw");
}

std::vector<PropertyCase> AllCases() {
  std::vector<PropertyCase> cases;
  for (const families::Family& f : families::AllFamilies()) {
    for (int n : {12, 100, 1000, 3000}) {
      cases.push_back({&f, n, false});
      cases.push_back({&f, n, true});
    }
  }
  return cases;
}

class PropertyTest : public ::testing::TestWithParam<PropertyCase> {};

TEST_P(PropertyTest, ValidTriangulationOfTheEvenOddRegion) {
  families::DevicePolygon polygon = GetParam().family->make(GetParam().n);
  if (GetParam().reversed) {
    for (auto& ring : polygon) std::reverse(ring.begin(), ring.end());
  }
  PolygonRings rings = families::ToRings(polygon);
  ASSERT_TRUE(testing::RunCaptured(rings).ok);
  EXPECT_EQ(check::CheckTriangulation(rings), "");
  // A simple polygon of n vertices has n - 2 triangles, each hole adds two.
  size_t vertices = 0;
  for (const auto& ring : polygon) vertices += ring.size();
  EXPECT_EQ(rings.triangles.size(), vertices - 2 + 2 * (polygon.size() - 1));
}

INSTANTIATE_TEST_SUITE_P(Families, PropertyTest, ::testing::ValuesIn(AllCases()), CaseName);

// The driver's entry, which chooses the route: small polygons within the
// work budget take the hgrid route, larger ones the constrained
// Delaunay route, whose result must also be constrained Delaunay.
bool LongRun() {
  const char* value = std::getenv("TARVO_LONG_TESTS");
  return value != nullptr && *value != '\0' && *value != '0';
}

std::vector<PropertyCase> ChosenRouteCases() {
  std::vector<PropertyCase> cases;
  for (const families::Family& f : families::AllFamilies()) {
    std::vector<int> sizes = {1000, 10000, 12000};
    if (LongRun()) sizes.push_back(100000);
    for (int n : sizes) {
      cases.push_back({&f, n, false});
      cases.push_back({&f, n, true});
    }
  }
  return cases;
}

class ChosenRouteTest : public ::testing::TestWithParam<PropertyCase> {};

TEST_P(ChosenRouteTest, ValidTriangulationOfTheEvenOddRegion) {
  families::DevicePolygon polygon = GetParam().family->make(GetParam().n);
  if (GetParam().reversed) {
    for (auto& ring : polygon) std::reverse(ring.begin(), ring.end());
  }
  PolygonRings rings = families::ToRings(polygon);
  const testing::Outcome o = testing::RunCapturedWith([&] { return rings.Triangulate(); });
  ASSERT_TRUE(o.ok) << o.err;
  EXPECT_EQ(check::CheckTriangulation(rings), "");
  size_t vertices = 0;
  for (const auto& ring : polygon) vertices += ring.size();
  EXPECT_EQ(rings.triangles.size(), vertices - 2 + 2 * (polygon.size() - 1));
  if (o.out.find("Constrained Delaunay route") != std::string::npos) {
    EXPECT_EQ(check::CheckConstrainedDelaunay(rings), "");
  }
  // Above the size limit the hgrid route is not even tried.
  if (vertices > 10000) {
    EXPECT_EQ(o.out.find("InitTriangles"), std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(Families, ChosenRouteTest, ::testing::ValuesIn(ChosenRouteCases()),
                         CaseName);

TEST(PropertyTest, SampleFilesOfTheCorpus) {
  for (const char* name : {"circle_1000", "star_1000", "spiky_1000", "comb_1000", "collinear_1000",
                           "holes_1000", "spiral_1000", "holes_10000"}) {
    const families::DevicePolygon polygon =
        families::ReadPolyFile(std::string(TARVO_SAMPLES_DIR) + "/polys/" + name + ".poly");
    ASSERT_FALSE(polygon.empty()) << name;
    PolygonRings rings = families::ToRings(polygon);
    ASSERT_TRUE(testing::RunCaptured(rings).ok) << name;
    EXPECT_EQ(check::CheckTriangulation(rings), "") << name;
  }
}

}  // namespace
}  // namespace tarvo::triangle
