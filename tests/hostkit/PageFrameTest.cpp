/*
 * Checks the half turn between page and device coordinates, where x becomes width - x and y
 * becomes height - y. PageFrameCalls applies it to drawing calls and passes them to PageCalls,
 * which supplies the page size and forwards to a recorder whose log shows what arrived. The frame
 * is queried from the device before the wrapper is built and must be taken again when settings
 * change.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/plotscript/RecordingCalls.h"
#include "tools/hostkit/PageFrame.h"

namespace tarvo::hostkit {
namespace {

using ::testing::ElementsAre;

TEST(PageFrameTest, TurnsPagePointsSoThatTheDrawingIsUpright) {
  PageFrame frame{21000, 29700};
  struct Case {
    DevicePoint page, device;
  } cases[] = {
      {{0, 0}, {21000, 29700}},  // top left of the page
      {{21000, 29700}, {0, 0}},  // bottom right
      {{100, 200}, {20900, 29500}},
      {{-5, 30000}, {21005, -300}},                      // off the page stays off it
      {{INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MAX}},  // saturates
      {{INT32_MAX, INT32_MAX}, {21000 - INT32_MAX, 29700 - INT32_MAX}},
  };
  for (const Case& c : cases) {
    // For example 21000 - 100 = 20900. Subtracting INT32_MIN would exceed the 32-bit range, so the
    // result is held at INT32_MAX; subtracting INT32_MAX still fits and is exact.
    DevicePoint device = frame.ToDevice(c.page);
    EXPECT_EQ(device.x, c.device.x) << c.page.x << "," << c.page.y;
    EXPECT_EQ(device.y, c.device.y) << c.page.x << "," << c.page.y;
  }
}

// Answers the page capabilities like a driver on A4 at 2540 dpi.
class PageCalls final : public ForwardingCalls {
 public:
  explicit PageCalls(PlotCalls& next) : ForwardingCalls(next) {}
  int32_t DeviceCaps(int32_t index) override {
    // Forwarded just so that the query appears in the log; the answer comes from the fields below.
    next().DeviceCaps(index);
    return index == 110 ? width : index == 111 ? height : 0;
  }
  int32_t width = 21000, height = 29700;
};

TEST(PageFrameTest, CallsMapPointsAndTextOriginsOnly) {
  plotscript::testing::RecordingCalls log;
  PageCalls device(log);
  PageFrameCalls page(device, PageFrame::Query(device));
  DevicePoint points[] = {{0, 0}, {100, 200}};
  page.Polyline(points, 2);
  page.Polygon(points, 2);
  page.Curve(points, 1);
  page.Text(FontDescription::Make(10, 0, 900, 900, "A"), 100, 200, u"x");
  page.SelectPen(PenDescription::Make(Rgb(1, 2, 3), 4));
  page.EndDocument();
  EXPECT_THAT(log.log, ElementsAre("caps 110", "caps 111", "polyline 21000 29700 20900 29500",
                                   "polygon 21000 29700 20900 29500", "curve 21000 29700",
                                   R"(text 20900 29500 10 0 900 "A" "x")", "pen 010203 4", "end"));
  EXPECT_EQ(points[1].x, 100) << "the caller's points are left alone";
}

TEST(PageFrameTest, NewSettingsTakeTheFrameAgain) {
  plotscript::testing::RecordingCalls log;
  PageCalls device(log);
  PageFrameCalls page(device, PageFrame::Query(device));
  // Changed after the first query, so the frame holds the old size until ApplySettings makes it
  // ask the device again.
  device.width = 29700, device.height = 21000;
  std::string error;
  page.ApplySettings({{}, 2, {}}, error);
  EXPECT_EQ(page.frame().width, 29700);
  EXPECT_EQ(page.frame().height, 21000);
}

}  // namespace
}  // namespace tarvo::hostkit
