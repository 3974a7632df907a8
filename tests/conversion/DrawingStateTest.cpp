// Pens, brushes, the selection bracket and the fill mode.
#include <gtest/gtest.h>

#include "conversion/DrawingState.h"
#include "host/LittleEndian.h"
#include "tests/conversion/DrawingHarness.h"

namespace tarvo::testing {
namespace {

using conversion::NearestPaletteIndex;
using conversion::PenColourNumber;
using conversion::PenWidthFromHost;

struct ColourCase {
  uint32_t colour;
  uint16_t index;
  uint16_t penColour;
};

class Palette : public ::testing::TestWithParam<ColourCase> {};

TEST_P(Palette, NearestEntryAndPenColourNumber) {
  const ColourCase c = GetParam();
  EXPECT_EQ(NearestPaletteIndex(c.colour), c.index);
  EXPECT_EQ(PenColourNumber(c.colour), c.penColour);
}

INSTANTIATE_TEST_SUITE_P(
    Colours, Palette,
    ::testing::Values(
        // Pure red matches index 0 at once, not the second red at 9.
        ColourCase{Rgb(255, 0, 0), 0, 102},
        // White matches index 6 before 253; black skips the search.
        ColourCase{Rgb(255, 255, 255), 6, 108}, ColourCase{Rgb(0, 0, 0), 254, 108},
        ColourCase{Rgb(0, 0, 1), 254, 356}, ColourCase{Rgb(0, 0, 255), 4, 106},
        ColourCase{Rgb(128, 128, 128), 7, 109},
        // Equally far from two entries: the later one wins.
        ColourCase{Rgb(76, 19, 33), 237, 339}, ColourCase{Rgb(63, 44, 49), 248, 350},
        // The top byte takes no part in the search but makes the colour non-black.
        ColourCase{0x01000000u, 254, 356}));

struct WidthCase {
  uint32_t width;
  int32_t resolution;
  uint16_t penWidth;
};

class PenWidth : public ::testing::TestWithParam<WidthCase> {};

TEST_P(PenWidth, MillimetresTruncatedToTheLow16Bits) {
  const WidthCase c = GetParam();
  EXPECT_EQ(PenWidthFromHost(c.width, c.resolution), c.penWidth);
}

INSTANTIATE_TEST_SUITE_P(
    Widths, PenWidth,
    ::testing::Values(WidthCase{250, 2540, 2}, WidthCase{99, 2540, 0}, WidthCase{0, 2540, 0},
                      WidthCase{250, 0, 2}, WidthCase{250, -1, 2}, WidthCase{25, 254, 2},
                      // The top bit set is a large unsigned width, not a negative one.
                      WidthCase{0x80000000u, 2540, 44564}, WidthCase{0xFFFFFFFFu, 2540, 23592},
                      // A tiny resolution: beyond 32 bits before the low 16 are kept.
                      WidthCase{0xFFFFFFFFu, 1, 26189}));

TEST(SelectPen, SetsColourNumberAndWidth) {
  DrawingSession session;
  EXPECT_EQ(session.Pen(Rgb(255, 0, 0), 250), 1);
  EXPECT_EQ(session.job().currentColour, Rgb(255, 0, 0));
  EXPECT_EQ(session.job().attributes.penColour, 102);
  EXPECT_EQ(session.job().attributes.penWidth, 2);
  EXPECT_FALSE(session.job().penSaved);
}

TEST(SelectPen, WidthFollowsTheResolutionOfTheSettings) {
  DrawingSession session;
  session.resolution = 254;
  session.Pen(0, 250);
  EXPECT_EQ(session.job().attributes.penWidth, 25);
}

TEST(SelectBrush, OutsideABracketChangesNothing) {
  DrawingSession session;
  session.Pen(Rgb(0, 0, 255), 0);
  EXPECT_EQ(session.Brush(Rgb(0, 255, 0)), 1);
  EXPECT_EQ(session.job().currentColour, Rgb(0, 0, 255));
  EXPECT_FALSE(session.job().brushSaved);
}

TEST(SelectionBracket, BrushThenPenInsideEndsWithTheBrushColour) {
  DrawingSession session;
  const uint32_t brush = Rgb(0, 255, 0);
  const uint32_t pen = Rgb(255, 255, 0);
  EXPECT_EQ(session.Bracket(1), 1);
  session.Brush(brush);
  session.Pen(pen, 500);
  EXPECT_TRUE(session.job().penSaved);
  EXPECT_TRUE(session.job().brushSaved);
  EXPECT_EQ(session.Bracket(0), 1);
  const JobDrawing& job = session.job();
  EXPECT_EQ(job.currentColour, brush);
  EXPECT_EQ(job.attributes.penColour, 103);  // yellow, index 1
  EXPECT_EQ(job.attributes.penWidth, 5);
  EXPECT_FALSE(job.bracketOpen || job.penSaved || job.brushSaved);
}

TEST(SelectionBracket, ThePenSavedLastIsSelectedAgainAtTheClose) {
  DrawingSession session;
  session.Bracket(1);
  session.Pen(Rgb(255, 0, 0), 250);
  session.Bracket(1);  // opening again keeps what was saved
  session.Pen(Rgb(0, 0, 255), 500);
  session.Bracket(0);
  EXPECT_EQ(session.job().currentColour, Rgb(0, 0, 255));
  EXPECT_EQ(session.job().attributes.penWidth, 5);
  EXPECT_EQ(LoadLE<uint32_t>(session.savedPen + kPenColourOffset), Rgb(0, 0, 255));
}

TEST(SelectionBracket, ClosingABracketNeverOpenedChangesNothing) {
  DrawingSession session;
  session.Pen(Rgb(0, 0, 255), 250);
  std::memset(session.savedPen, 0xAB, kPenBytes);
  session.job().penSaved = true;  // left over; only an open bracket applies it
  EXPECT_EQ(session.Bracket(0), 1);
  EXPECT_EQ(session.job().currentColour, Rgb(0, 0, 255));
  EXPECT_TRUE(session.job().penSaved);
}

TEST(FillMode, KeepsTheLastValue) {
  DrawingSession session;
  EXPECT_EQ(session.job().fillMode, 1);
  EXPECT_EQ(session.FillMode(2), 1);
  EXPECT_EQ(session.job().fillMode, 2);
  session.FillMode(-7);
  EXPECT_EQ(session.job().fillMode, -7);
}

}  // namespace
}  // namespace tarvo::testing
