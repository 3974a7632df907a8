// A fill's colour does not depend on its shape: every route that makes
// solids gives them pen colour 10 and the current colour, so that the file
// holds the colour the host meant rather than the pen's nearest palette entry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/conversion/DrawingHarness.h"

namespace tarvo::testing {
namespace {

struct Route {
  const char* name;
  void (*draw)(DrawingSession&);
};

const Route kRoutes[] = {
    {"direct solid",
     [](DrawingSession& s) {
       s.Polygon({{0, 0}, {400, 0}, {400, 300}, {0, 300}});
     }},
    {"triangles",
     [](DrawingSession& s) {
       s.Polygon({{0, 0}, {400, 0}, {400, 300}, {200, 300}, {200, 600}, {0, 600}});
     }},
    // The triangulator gives up on this ring (a vertex on a segment two
    // steps on): the scan lines fill it.
    {"scan-line fallback",
     [](DrawingSession& s) {
       s.Polygon({{3, 0}, {7, 2}, {2, 4}, {5, 1}, {3, 3}});
     }},
    {"path fill",
     [](DrawingSession& s) {
       s.BeginPath();
       s.Polygon({{0, 0}, {400, 0}, {400, 300}, {200, 300}, {200, 600}, {0, 600}});
       s.EndPath();
       s.FillPath();
     }},
};

TEST(FillColour, EveryRouteCarriesTheBrushColourWithPenColourTen) {
  const uint32_t brush = Rgb(250, 200, 160);  // a pastel far from any palette pen
  for (const Route& route : kRoutes) {
    DrawingSession s;
    s.Start();
    s.Pen(Rgb(0, 0, 255), 500);
    s.Bracket(1);
    s.Brush(brush);
    s.Bracket(0);
    ::testing::internal::CaptureStderr();
    ::testing::internal::CaptureStdout();
    route.draw(s);
    ::testing::internal::GetCapturedStdout();
    ::testing::internal::GetCapturedStderr();
    const auto& solids = s.document().entities.solids;
    ASSERT_FALSE(solids.empty()) << route.name;
    for (const jww::CDataSolid& solid : solids) {
      EXPECT_EQ(solid.attributes.penColour, jww::kSolidOwnColour) << route.name;
      EXPECT_EQ(solid.colour, brush) << route.name;
      EXPECT_EQ(solid.attributes.penWidth, s.job().attributes.penWidth) << route.name;
    }
    EXPECT_EQ(s.job().attributes.penColour, 106) << "the current attributes keep the pen's";
  }
}

}  // namespace
}  // namespace tarvo::testing
