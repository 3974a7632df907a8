// Polylines, curves and path recording, checked in the job's document and path.
#include <gtest/gtest.h>

#include "tests/conversion/DrawingHarness.h"

namespace tarvo::testing {
namespace {

/// Drawing millimetres of a device point with R = 2540 and page height 29700.
DrawingPoint Mm(int32_t x, int32_t y) {
  // y is measured from the page height and both axes change sign, so x = 2540 gives -25.4 and y =
  // 0 gives 29700 * -25.4 / 2540 = -297. Keep the multiplication before the division, as another
  // order may round the last bit differently.
  return {x * (-25.4) / 2540, (29700.0 - y) * (-25.4) / 2540};
}

using Points = std::vector<std::pair<int32_t, int32_t>>;

// Reads exactly count points and leaves out the closed flag, which a test has to check separately.
Points FigurePoints(const PathFigure& figure) {
  Points points;
  for (int32_t i = 0; i < figure.count; ++i)
    points.emplace_back(figure.points[i].x, figure.points[i].y);
  return points;
}

// GoogleTest builds a new fixture for every test, so each starts with its own started session and
// no entities or path carry over.
class PolylineTest : public ::testing::Test {
 protected:
  void SetUp() override { session.Start(); }
  DrawingSession session;
};

TEST_F(PolylineTest, OneLinePerSegmentInPointOrder) {
  session.Pen(Rgb(255, 0, 0), 250);
  const std::vector<DevicePoint> points = {{0, 0}, {2540, 0}, {2540, 2540}, {0, 2540}, {0, 0}};
  EXPECT_EQ(session.Polyline(points), 1);
  const jww::EntitySet& entities = session.document().entities;
  ASSERT_EQ(entities.lines.size(), 4u);
  ASSERT_EQ(entities.drawOrder.size(), 4u);
  // Five points give four lines, and the repeated first point makes the last line close the
  // square.
  for (size_t i = 0; i < 4; ++i) {
    const jww::CDataSen& line = entities.lines[i];
    const DrawingPoint start = Mm(points[i].x, points[i].y);
    const DrawingPoint end = Mm(points[i + 1].x, points[i + 1].y);
    EXPECT_EQ(line, jww::CDataSen(jww::EntityAttributes{0, 1, 102, 2, 0, 0, 0}, start.x, start.y,
                                  end.x, end.y))
        << "segment " << i;
    // The entry's second value is an index into the lines; it equals the drawing position here
    // because nothing but lines is drawn.
    EXPECT_EQ(entities.drawOrder[i], (jww::DrawOrderEntry{jww::kLine, static_cast<int32_t>(i)}));
  }
  // Literal values, so an error that Mm shared with the conversion would still show.
  EXPECT_EQ(entities.lines[0].startX, 0.0);
  EXPECT_EQ(entities.lines[0].endX, -25.4);
  EXPECT_EQ(entities.lines[0].startY, -297.0);
}

TEST_F(PolylineTest, FewerThanTwoPointsDrawNothing) {
  EXPECT_EQ(session.Polyline({}), 1);
  EXPECT_EQ(session.Polyline({{5, 5}}), 1);
  const DevicePoint points[] = {{0, 0}, {1, 1}};
  // The array holds two usable points, so it is the negative count alone that stops the drawing.
  EXPECT_EQ(session.Polyline(points, -3), 1);
  EXPECT_TRUE(session.document().entities.drawOrder.empty());
}

TEST_F(PolylineTest, EqualPointsGiveAZeroLengthLineOutsideAPathOnly) {
  session.Polyline({{7, 7}, {7, 7}});
  ASSERT_EQ(session.document().entities.lines.size(), 1u);
  const jww::CDataSen& line = session.document().entities.lines[0];
  EXPECT_EQ(line.startX, line.endX);
  EXPECT_EQ(line.startY, line.endY);
  session.BeginPath();
  session.Polyline({{7, 7}, {7, 7}});
  EXPECT_TRUE(session.job().path.figures.empty());
  // The one line left is the one drawn before BeginPath.
  EXPECT_EQ(session.document().entities.lines.size(), 1u);
}

TEST_F(PolylineTest, InAPathEachPolylineIsOneClosedFigure) {
  EXPECT_EQ(session.BeginPath(), 1);
  EXPECT_TRUE(session.job().pathMode);
  const DevicePoint a{0, 0}, b{100, 0}, c{50, 80};
  const std::pair<int32_t, int32_t> pa{0, 0}, pb{100, 0}, pc{50, 80};
  session.Polyline({a, b});
  session.Polyline({b, c});
  session.Polyline({c, a});
  session.Polyline({a, b, c, a});  // a repeated last point is kept
  session.Polygon({a, b, c});
  EXPECT_EQ(session.EndPath(), 1);
  EXPECT_FALSE(session.job().pathMode);
  EXPECT_TRUE(session.document().entities.drawOrder.empty());
  const auto& figures = session.job().path.figures;
  // Five calls leave five figures: segments that meet end to end are not joined into one outline.
  ASSERT_EQ(figures.size(), 5u);
  EXPECT_EQ(FigurePoints(*figures[0]), (Points{pa, pb}));
  EXPECT_EQ(FigurePoints(*figures[1]), (Points{pb, pc}));
  EXPECT_EQ(FigurePoints(*figures[2]), (Points{pc, pa}));
  EXPECT_EQ(FigurePoints(*figures[3]), (Points{pa, pb, pc, pa}));
  EXPECT_EQ(FigurePoints(*figures[4]), (Points{pa, pb, pc}));
  // Even the two-point figures are marked closed, and so is the one whose last point already
  // repeats its first.
  for (const auto* figure : figures) EXPECT_EQ(figure->closed, 1);
}

TEST_F(PolylineTest, TheFigureIsACopyOfTheHostsPoints) {
  session.BeginPath();
  std::vector<DevicePoint> points = {{1, 2}, {3, 4}, {5, 6}};
  session.Polyline(points);
  // A figure that merely pointed at the caller's array would now begin with 99, 99.
  points[0] = {99, 99};
  EXPECT_EQ(FigurePoints(*session.job().path.figures[0]), (Points{{1, 2}, {3, 4}, {5, 6}}));
}

TEST_F(PolylineTest, BeginPathStartsFromAnEmptyPathAndEndPathKeepsIt) {
  session.BeginPath();
  session.Polygon({{0, 0}, {100, 0}, {100, 50}, {0, 50}});
  session.EndPath();
  // Filling twice shows that a fill does not use up the path.
  session.FillPath();
  session.FillPath();
  EXPECT_EQ(session.job().path.figures.size(), 1u);
  session.BeginPath();
  EXPECT_TRUE(session.job().path.figures.empty());
  session.Polyline({{1, 1}, {2, 2}});
  EXPECT_EQ(session.job().path.figures.size(), 1u);
}

TEST_F(PolylineTest, CurvesProduceNothing) {
  EXPECT_EQ(session.Curve({{0, 0}, {10, 10}, {20, 0}, {30, 10}}), 1);
  session.BeginPath();
  EXPECT_EQ(session.Curve({{0, 0}, {10, 10}, {20, 0}, {30, 10}}), 1);
  // BeginPath empties the path, so this check speaks for the second curve, while the draw order
  // covers both.
  EXPECT_TRUE(session.job().path.figures.empty());
  EXPECT_TRUE(session.document().entities.drawOrder.empty());
}

// Plain TEST without the fixture, so Start is never called and the job has no document; the call
// still returns 1.
TEST(Polyline, OutsideADocumentIsDropped) {
  DrawingSession session;
  EXPECT_EQ(session.Polyline({{0, 0}, {1, 1}}), 1);
  EXPECT_EQ(session.job().document, nullptr);
}

}  // namespace
}  // namespace tarvo::testing
