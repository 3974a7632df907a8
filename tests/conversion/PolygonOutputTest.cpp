// Direct solids of three and four corners, and polygons that make nothing.
#include <gtest/gtest.h>

#include "tests/conversion/DrawingHarness.h"

namespace tarvo::testing {
namespace {

// One device unit is 0.01 mm; x changes sign and y is measured from 29700. Device (100, 200)
// becomes (-1, -295).
DrawingPoint Mm(int32_t x, int32_t y) {
  return {x * (-25.4) / 2540, (29700.0 - y) * (-25.4) / 2540};
}

class PolygonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    session.Start();
    // Width 500 becomes pen width 5, and blue has colour number 106, so a solid showing 10 cannot
    // have copied the pen's number.
    session.Pen(Rgb(0, 0, 255), 500);
  }
  DrawingSession session;
};

TEST_F(PolygonTest, ThreePointsRepeatTheThirdCornerWithPenColourTen) {
  EXPECT_EQ(session.Polygon({{0, 0}, {100, 0}, {0, 200}}), 1);
  const jww::EntitySet& entities = session.document().entities;
  ASSERT_EQ(entities.solids.size(), 1u);
  const DrawingPoint p0 = Mm(0, 0), p1 = Mm(100, 0), p2 = Mm(0, 200);
  EXPECT_EQ(entities.solids[0],
            jww::CDataSolid(jww::EntityAttributes{0, 1, 10, 5, 0, 0, 0}, p0.x, p0.y, p1.x, p1.y,
                            p2.x, p2.y, p2.x, p2.y, Rgb(0, 0, 255)));
  EXPECT_EQ(entities.drawOrder, (std::vector<jww::DrawOrderEntry>{{jww::kSolid, 0}}));
  EXPECT_EQ(session.job().attributes.penColour, 106);  // the current attributes keep theirs
}

TEST_F(PolygonTest, FourPointsKeepTheHostsOrder) {
  // The brush colour takes effect only when an open bracket closes; without the bracket the solid
  // would stay blue. Pen width 5 is kept from SetUp.
  session.Bracket(1);
  session.Brush(Rgb(1, 2, 3));
  session.Bracket(0);
  // The second edge, (0, 200) to (100, 0), crosses the closing edge from (100, 200) to (0, 0).
  // Sorting the corners into a simple outline would fail the comparison below.
  session.Polygon({{0, 0}, {0, 200}, {100, 0}, {100, 200}});  // self-crossing, taken as is
  const jww::CDataSolid& solid = session.document().entities.solids.at(0);
  const DrawingPoint p[] = {Mm(0, 0), Mm(0, 200), Mm(100, 0), Mm(100, 200)};
  EXPECT_EQ(solid, jww::CDataSolid(jww::EntityAttributes{0, 1, 10, 5, 0, 0, 0}, p[0].x, p[0].y,
                                   p[1].x, p[1].y, p[2].x, p[2].y, p[3].x, p[3].y, Rgb(1, 2, 3)));
}

TEST_F(PolygonTest, TwoOrFewerPointsMakeNothing) {
  session.Polygon({});
  session.Polygon({{1, 1}});
  session.Polygon({{1, 1}, {2, 2}});
  const DevicePoint points[] = {{0, 0}, {1, 0}, {1, 1}};
  // Three real points stand behind a negative count, so the count's sign alone must stop the
  // drawing.
  session.Polygon(points, -3);
  EXPECT_TRUE(session.document().entities.drawOrder.empty());
}

TEST_F(PolygonTest, InAPathThePolygonIsRecordedNotDrawn) {
  session.BeginPath();
  session.Polygon({{0, 0}, {100, 0}, {0, 200}});
  EXPECT_TRUE(session.document().entities.solids.empty());
  ASSERT_EQ(session.job().path.figures.size(), 1u);
  EXPECT_EQ(session.job().path.figures[0]->count, 3);
  // The figure is marked closed although the first point is not repeated, so the count stays 3.
  EXPECT_EQ(session.job().path.figures[0]->closed, 1);
}

}  // namespace
}  // namespace tarvo::testing
