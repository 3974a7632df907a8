// Device capabilities through entry 18, the paper refresh that precedes each
// query, and the device-to-drawing mapping.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "driver/Coordinates.h"
#include "driver/DeviceCaps.h"
#include "tests/driver/PlotHarness.h"

namespace tarvo::testing {
namespace {

struct CapsCase {
  int32_t resolution;
  int32_t index;
  int32_t expected;
};

// GoogleTest finds this by argument-dependent lookup and prints it for a failing parameter, in
// place of the raw bytes of the struct.
void PrintTo(const CapsCase& c, std::ostream* out) {
  *out << "index " << c.index << " at " << c.resolution << " dpi";
}

class DefaultCaps : public ::testing::TestWithParam<CapsCase> {};

// Default settings (A4 2100 × 2970, margins 58 left/right, 178 top/bottom)
// over a paper list without code 9, so the refresh changes nothing.
TEST_P(DefaultCaps, AnswersFromTheSettings) {
  const CapsCase c = GetParam();
  PlotSession session;
  session.driver->settings.resolution = c.resolution;
  EXPECT_EQ(session.Caps(c.index), c.expected) << "index " << c.index;
}

// Indexes 4 and 6 are the printable size in whole millimetres: (2100 - 58 - 58) / 10 = 198 and
// (2970 - 178 - 178) / 10 = 261, the rest dropped. Indexes 8 and 10 are the same sizes in device
// units, tenths of a millimetre times resolution / 254: 1984 × 2540 / 254 = 19840. The paper size
// (110, 111) and the margins (112, 113) scale alike, so 58 becomes 580.
INSTANTIATE_TEST_SUITE_P(
    Table, DefaultCaps,
    ::testing::Values(CapsCase{2540, 0, 1}, CapsCase{2540, 2, 511}, CapsCase{2540, 4, 198},
                      CapsCase{2540, 6, 261}, CapsCase{2540, 8, 19840}, CapsCase{2540, 10, 26140},
                      CapsCase{2540, 12, 32}, CapsCase{2540, 14, 3}, CapsCase{2540, 16, 255},
                      CapsCase{2540, 18, 255}, CapsCase{2540, 22, 255}, CapsCase{2540, 24, 255},
                      CapsCase{2540, 36, 1}, CapsCase{2540, 88, 2540}, CapsCase{2540, 90, 2540},
                      CapsCase{2540, 110, 21000}, CapsCase{2540, 111, 29700},
                      CapsCase{2540, 112, 580}, CapsCase{2540, 113, 1780},
                      // Unlisted and out-of-range indexes.
                      CapsCase{2540, 20, 0}, CapsCase{2540, 175, 0}, CapsCase{2540, 176, 0},
                      CapsCase{2540, -1, 0}, CapsCase{2540, 1, 0},
                      // Other resolutions; zero and negative count as 2540.
                      CapsCase{254, 8, 1984}, CapsCase{254, 110, 2100}, CapsCase{254, 88, 254},
                      CapsCase{25400, 8, 198400}, CapsCase{25400, 111, 297000},
                      CapsCase{0, 8, 19840}, CapsCase{-5, 88, 2540},
                      // 1984 × 2^24 wraps in 32 bits to -1073741824 before the division.
                      CapsCase{16777216, 8, -4227330}));

TEST(DeviceCaps, MarginsWiderThanThePaperGiveNegativeSizesTruncatedTowardZero) {
  PlotSession session;
  DriverSettings& settings = session.driver->settings;
  settings.leftMargin = 1000;
  settings.rightMargin = 1115;  // 2100 - 1115 - 1000 = -15
  // -15 / 10 gives -1 because integer division drops the fraction; rounding down would give -2.
  EXPECT_EQ(session.Caps(4), -1);
  // -15 × 2540 / 254 = -150: the negative size is passed on, not clamped to zero.
  EXPECT_EQ(session.Caps(8), -150);
}

TEST(DeviceCaps, YResolutionOfTheHeadWhenPositive) {
  PlotSession session;
  // Index 90 prefers this field of the head; with zero in it the answer is 2540 again.
  session.driver->settings.head.dmYResolution = 600;
  EXPECT_EQ(session.Caps(90), 600);
  session.driver->settings.head.dmYResolution = 0;
  EXPECT_EQ(session.Caps(90), 2540);
}

TEST(DeviceCaps, CustomPaperUsesTheHeadSizeAndTurnedCustomMargins) {
  PlotSession session;
  PlotDriver& driver = *session.driver;
  driver.SetCustomPaper("custom", 1000, 2000, 11, 22, 33, 44, nullptr);
  // Paper code 0 selects the custom paper. The size then comes from the head (1500 × 1000), not
  // from the record's 1000 × 2000, while the margins still come from the record.
  driver.settings.head.dmPaperSize = 0;
  driver.settings.head.dmPaperWidth = 1500;
  driver.settings.head.dmPaperLength = 1000;
  EXPECT_EQ(session.Caps(110), 15000);
  EXPECT_EQ(session.Caps(111), 10000);
  // Left := the record's top, top := its right.
  EXPECT_EQ(session.Caps(112), 330);
  EXPECT_EQ(session.Caps(113), 220);
  // 1500 - 44 - 33 = 1423, which answers 142 after the division.
  EXPECT_EQ(session.Caps(4), (1500 - 44 - 33) / 10);  // right := bottom, left := top
}

struct RefreshCase {
  int16_t orientation;
  int32_t width, height, left, right, top, bottom;
};

class Refresh : public ::testing::TestWithParam<RefreshCase> {};

TEST_P(Refresh, TakesTheListedPaperAtTheQuery) {
  const RefreshCase c = GetParam();
  // The entry with code 3 must be passed over, and the second one with code 9 must lose to the
  // first: its fives would show up in each field compared below.
  PlotSession session({Paper(3, "other", 1, 1, 1, 1, 1, 1),
                       Paper(9, "A4", 2100, 2970, 10, 20, 30, 40),
                       Paper(9, "second A4", 5, 5, 5, 5, 5, 5)});
  DriverSettings& settings = session.driver->settings;
  settings.head.dmOrientation = c.orientation;
  // Index 0 has nothing to do with paper; the query is made for the refresh that comes before it.
  // The applied head starts as zeros, so even orientation 1, the default, counts as a change.
  session.Caps(0);
  EXPECT_EQ(settings.paperWidth, c.width);
  EXPECT_EQ(settings.paperHeight, c.height);
  EXPECT_EQ(settings.leftMargin, c.left);
  EXPECT_EQ(settings.rightMargin, c.right);
  EXPECT_EQ(settings.topMargin, c.top);
  EXPECT_EQ(settings.bottomMargin, c.bottom);
  EXPECT_EQ(settings.appliedPaperCode, 9);
  // After a successful lookup the applied head is a byte copy of the head, which marks these
  // settings as refreshed.
  EXPECT_EQ(std::memcmp(&settings.head, &settings.appliedHead, sizeof(DevModeA)), 0);
  EXPECT_EQ(session.Caps(110), c.width * 10);
  EXPECT_EQ(session.Caps(112), c.left * 10);
}

// Orientation 2 swaps width and height and exchanges the last two listed margins: 10, 20, 30, 40
// become left 10, right 20, top 40, bottom 30. Orientation 1 keeps the size but turns the margins:
// left 30, right 40, top 10, bottom 20.
INSTANTIATE_TEST_SUITE_P(Orientations, Refresh,
                         ::testing::Values(RefreshCase{2, 2970, 2100, 10, 20, 40, 30},
                                           RefreshCase{1, 2100, 2970, 30, 40, 10, 20}));

TEST(DeviceCaps, AnUnlistedPaperKeepsTheGeometryAndIsLookedUpAgain) {
  PlotSession session;
  DriverSettings& settings = session.driver->settings;
  settings.head.dmOrientation = 2;  // head differs from the applied head now
  EXPECT_EQ(session.Caps(110), 21000);
  EXPECT_EQ(settings.paperWidth, 2100);
  session.WritePapers({Paper(9, "A4", 2100, 2970, 10, 20, 30, 40)});
  // The head has not changed since the failed lookup, so this answer needs that failure to leave
  // the head unapplied. The paper found now is turned by orientation 2, and its 2970 becomes the
  // width.
  EXPECT_EQ(session.Caps(110), 29700);
}

TEST(DeviceToDrawing, BothAxesChangeSignAroundThePageHeight) {
  PlotSession session;
  ASSERT_EQ(session.StartInFolder("a.jww"), 1);
  EXPECT_EQ(session.job().pageHeight, 29700.0);  // capability 111 at start-document
  const PlotDriver& driver = *session.driver;
  // x is 2540 × -25.4 / 2540 = -25.4; y is measured from the page height, (29700 - 0) × -25.4 /
  // 2540 = -297.
  EXPECT_EQ(DeviceToDrawing(driver, 2540, 0), (DrawingPoint{-25.4, -297.0}));
  const DrawingPoint origin = DeviceToDrawing(driver, 0, 29700);
  EXPECT_EQ(origin.x, 0.0);
  // The comparison above cannot tell -0.0 from 0.0, so the sign bit is tested by itself.
  EXPECT_TRUE(std::signbit(origin.x));  // 0 × -25.4 is -0.0, and the file keeps its bits
  EXPECT_EQ(origin.y, 0.0);
  EXPECT_EQ(DeviceToDrawing(driver, 1270.5, 29700.0 - 1270.5),
            (DrawingPoint{1270.5 * -25.4 / 2540, 1270.5 * -25.4 / 2540}));
}

TEST(DeviceToDrawing, ReadsTheResolutionAtEachCall) {
  PlotSession session;
  ASSERT_EQ(session.StartInFolder("a.jww"), 1);
  session.driver->settings.resolution = 254;
  // 254 × -25.4 / 254 = -25.4, where the resolution at the start of the document would give -2.54.
  // Only x is compared, since the page height was taken at the start and does not follow the
  // change.
  EXPECT_EQ(DeviceToDrawing(*session.driver, 254, 29700).x, -25.4);
}

TEST(DeviceToDrawing, PageHeightFollowsResolutionAndOrientation) {
  PlotSession session({Paper(9, "A4", 2100, 2970, 0, 0, 0, 0)});
  session.driver->settings.resolution = 254;
  // Both settings must be in place before the start, when the page height is taken: turned A4 is
  // 2100 tenths of a millimetre high, and 2100 × 254 / 254 leaves 2100.
  session.driver->settings.head.dmOrientation = 2;
  ASSERT_EQ(session.StartInFolder("a.jww"), 1);
  EXPECT_EQ(session.job().pageHeight, 2100.0);
}

}  // namespace
}  // namespace tarvo::testing
