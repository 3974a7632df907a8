/*
 * Checks how a requested change of paper, orientation and resolution is written into a binary
 * settings block with fields at fixed byte offsets. StartBlock gives a known block, ApplyChange
 * edits it in place with the help of a paper list, and the tests read the raw offsets back. A
 * refused change must leave the block as it was.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "host/LittleEndian.h"
#include "tests/support/Papers.h"
#include "tools/hostkit/SettingsBlock.h"

namespace tarvo::hostkit {
namespace {

// Offsets count bytes. The caller must keep the whole field inside the block, as no bound is
// checked here.
int32_t Int(const SettingsBytes& block, size_t offset) {
  return LoadLE<int32_t>(block.data() + offset);
}

int16_t Short(const SettingsBytes& block, size_t offset) {
  return LoadLE<int16_t>(block.data() + offset);
}

void PutInt(SettingsBytes& block, size_t offset, int32_t value) {
  StoreLE<int32_t>(block.data() + offset, value);
}

void PutShort(SettingsBytes& block, size_t offset, int16_t value) {
  StoreLE<int16_t>(block.data() + offset, value);
}

using testing::Paper;

// The last four numbers are the top, bottom, left and right margins, while the block stores left,
// top, right, bottom. A3's 10, 20, 30, 40 therefore appears in the block as 30, 10, 40, 20.
const std::vector<PaperSize> kPapers = {
    Paper(9, "A4", 2100, 2970, 178, 178, 58, 58),
    Paper(8, "A3", 2970, 4200, 10, 20, 30, 40),
};

// A block as the driver's defaults leave it, with marker bytes elsewhere.
SettingsBytes StartBlock() {
  // A fill other than zero makes a stray write of zeros visible too.
  SettingsBytes block(1180, 0xAB);
  PutShort(block, 38, 1024);
  PutShort(block, 44, 1);
  PutShort(block, 46, 9);
  PutShort(block, 58, 2540);
  PutShort(block, 64, 2540);
  PutShort(block, 202, 9);
  PutInt(block, 360, 58), PutInt(block, 364, 178), PutInt(block, 368, 58), PutInt(block, 372, 178);
  PutInt(block, 388, 0x00FFFFFF);
  PutInt(block, 396, 2540);
  // Nonzero so that a successful change can be seen to clear both.
  PutInt(block, 432, 5), PutInt(block, 436, 6);
  return block;
}

struct ChangeCase {
  const char* name;
  // Paper, orientation and resolution in that order; an empty field keeps what the block holds.
  SettingsChange change;
  int16_t startOrientation;
  int16_t paper, orientation;
  int32_t resolution;
  // These are 16-bit fields: a resolution up to 32766 is copied into them, and from 32767 on they
  // become 0 while the 32-bit resolution keeps the full value.
  int16_t quality;  // print quality and y resolution
  int32_t left, top, right, bottom;
};

class ApplyChangeTest : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(ApplyChangeTest, WritesWhatTheDialogsOkWrites) {
  const ChangeCase& c = GetParam();
  SettingsBytes block = StartBlock();
  PutShort(block, 44, c.startOrientation);
  // Copied after the starting orientation is set, so differences from it come from ApplyChange
  // alone.
  SettingsBytes before = block;
  std::string error;
  ASSERT_TRUE(ApplyChange(block, c.change, kPapers, error)) << error;
  EXPECT_EQ(Short(block, 46), c.paper);
  EXPECT_EQ(Short(block, 44), c.orientation);
  EXPECT_EQ(Int(block, 396), c.resolution);
  EXPECT_EQ(Short(block, 58), c.quality);
  EXPECT_EQ(Short(block, 64), c.quality);
  EXPECT_EQ(Int(block, 360), c.left);
  EXPECT_EQ(Int(block, 364), c.top);
  EXPECT_EQ(Int(block, 368), c.right);
  EXPECT_EQ(Int(block, 372), c.bottom);
  EXPECT_EQ(Short(block, 202), -1) << "forces the next refresh";
  EXPECT_EQ(Int(block, 432), 0);
  EXPECT_EQ(Int(block, 436), 0);
  // Nothing else moves: the colour, the driver-extra size, the rest.
  for (size_t offset : {size_t{36}, size_t{38}, size_t{48}, size_t{50}, size_t{388}, size_t{500}})
    EXPECT_EQ(Int(block, offset), Int(before, offset)) << "offset " << offset;
}

// The row names become part of the test names, so they must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(
    Choices, ApplyChangeTest,
    ::testing::Values(
        ChangeCase{"LandscapeA3Fine", {8, 2, 25400}, 1, 8, 2, 25400, 25400, 30, 10, 40, 20},
        ChangeCase{"PrecisionOnly", {{}, {}, 254}, 1, 9, 1, 254, 254, 58, 178, 58, 178},
        ChangeCase{
            "HugeResolutionGivesNoQuality", {{}, {}, 100000}, 1, 9, 1, 100000, 0, 58, 178, 58, 178},
        ChangeCase{
            "JustBelowTheShortLimit", {{}, {}, 32766}, 1, 9, 1, 32766, 32766, 58, 178, 58, 178},
        ChangeCase{"AtTheShortLimit", {{}, {}, 32767}, 1, 9, 1, 32767, 0, 58, 178, 58, 178},
        // The dialog knows landscape or not: any orientation but 1 is written as 2.
        ChangeCase{"KeptOrientationIsNormalised", {8, {}, {}}, 3, 8, 2, 2540, 2540, 30, 10, 40, 20},
        ChangeCase{"PortraitAgain", {{}, 1, {}}, 2, 9, 1, 2540, 2540, 58, 178, 58, 178},
        // The custom paper takes its margins at the refresh: the block's stay.
        ChangeCase{"CustomPaperNeedsNoRecord", {0, {}, {}}, 1, 0, 1, 2540, 2540, 58, 178, 58, 178}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ApplyChangeTest, UnknownPaperLeavesTheBlockAlone) {
  SettingsBytes block = StartBlock();
  SettingsBytes before = block;
  std::string error;
  // Orientation and resolution are acceptable here, so the paper has to be looked up before
  // anything is written.
  EXPECT_FALSE(ApplyChange(block, {77, 2, 254}, kPapers, error));
  EXPECT_EQ(error, "paper code 77 is not in the paper list");
  EXPECT_EQ(block, before);
}

TEST(ApplyChangeTest, ShortBlockIsRefused) {
  SettingsBytes block(100, 0);
  std::string error;
  // The change itself is valid, with paper 9 in the list, so the refusal comes from the size: 100
  // bytes end well before the resolution at offset 396.
  EXPECT_FALSE(ApplyChange(block, {9, 1, 254}, kPapers, error));
  EXPECT_EQ(block, SettingsBytes(100, 0));
}

TEST(SettingsBlockTest, ReadChoiceAndFindPaper) {
  SettingsBytes block = StartBlock();
  SettingsChoice choice = ReadChoice(block);
  EXPECT_EQ(choice.paper, 9);
  EXPECT_EQ(choice.orientation, 1);
  EXPECT_EQ(choice.resolution, 2540);
  ASSERT_NE(FindPaper(kPapers, 8), nullptr);
  EXPECT_STREQ(FindPaper(kPapers, 8)->name, "A3");
  EXPECT_EQ(FindPaper(kPapers, 5), nullptr);
}

}  // namespace
}  // namespace tarvo::hostkit
