/*
 * Builds the default settings block: constant tables hold the values, and the JwwHeader
 * constructor copies them into the header's arrays. The in-class initialisers run first, so the
 * constructor body can rely on the current group and layers being set and on untouched slots being
 * zero or empty. Some tables are sparse or start at an offset, so the slot numbers and first-row
 * constants here must agree with the ranges that VisitHeader walks.
 */
#include "jww/Header.h"

#include "jww/PenPalette.h"

namespace tarvo::jww {
namespace {

struct StandardColour {
  uint32_t screenColour, screenWidth, printerColour, printerWidth;
  double printerPointRadius;
};

// Row number is pen colour number. Colours hold blue in the high byte and red in the low one, so
// pen 1 prints 0xFFFF00 as cyan, and pen 8 prints 0x0000FF as red.
constexpr StandardColour kStandardColourTable[kStandardColours] = {
    {0xFFFFFF, 1, 0xFFFFFF, 1, 1.0}, {0xC0C000, 1, 0xFFFF00, 1, 0.2},
    {0x000000, 1, 0x000000, 2, 0.3}, {0x00C168, 1, 0x00FF00, 3, 0.4},
    {0x00C0C0, 1, 0x00FFFF, 4, 0.5}, {0xC000C0, 1, 0xFF00FF, 5, 0.5},
    {0xFF0000, 1, 0xFF0000, 6, 0.5}, {0x808000, 1, 0x808000, 7, 0.5},
    {0x8000FF, 1, 0x0000FF, 8, 0.5}, {0xC0C0C0, 1, 0xC0C0C0, 1, 1.0},
};

// Width of pen colour 100 (extended colour 0), which has no value of its
// own; its neighbour 101 holds 0.
constexpr uint32_t kExtendedColourZeroWidth = 0;
constexpr uint32_t kExtendedPrinterWidth = 18;

// The slot is stored with each row because the table has gaps: slots 8, 18 to 27, 61 and 62 have
// no row and keep the header's zeros.
struct LineType {
  size_t slot;
  uint32_t pattern, unitDots, pitch, printerPitch;
};

constexpr uint32_t kRandomLinePattern = 0xCCB2B32A;

// A pattern repeats every unitDots bits of its 32: slot 1 holds 0xC3 four times with 8 unit dots,
// slot 3 holds 0xF99F twice with 16. A new row should keep the two in step.
constexpr LineType kLineTypeTable[] = {
    {0, 0x99999999, 4, 1, 10},
    {1, 0xC3C3C3C3, 8, 1, 10},
    {2, 0xE7E7E7E7, 8, 1, 10},
    {3, 0xF99FF99F, 16, 1, 10},
    {4, 0xFFF99FFF, 32, 1, 10},
    {5, 0xF24FF24F, 16, 1, 10},
    {6, 0xFFF24FFF, 32, 1, 10},
    {7, 0x22222222, 4, 1, 10},
    // Random lines: unit dots are not used; their amplitudes are set below.
    {9, kRandomLinePattern, 0, 3, 5},
    {10, kRandomLinePattern, 0, 4, 10},
    {11, kRandomLinePattern, 0, 5, 15},
    {12, kRandomLinePattern, 0, 6, 20},
    {13, kRandomLinePattern, 0, 7, 25},
    {14, 0xFFF99FFF, 32, 2, 20},
    {15, 0xFFF24FFF, 32, 2, 20},
    {16, 0xFFFE7FFF, 32, 2, 20},
    {17, 0xFFFE7FFF, 32, 4, 40},
    // Slots 28 to 60 belong to the user line types.
    {28, 0, 0, 0, 0},
    {29, 0xFFFFFFFF, 32, 1, 10},
    {30, 0xFE3FFE3F, 16, 1, 15},
    {31, 0xF00FF00F, 16, 1, 24},
    {32, 0xFFFBBFFF, 32, 1, 15},
    {33, 0xFFEEEFFF, 32, 1, 17},
    {34, 0xFFBBBBFF, 32, 1, 19},
    {35, 0x10101010, 8, 1, 7},
    {36, 0xFFFDBFFF, 32, 1, 19},
    {37, 0xFFF6DFFF, 32, 1, 24},
    {38, 0xFFE083FF, 32, 1, 9},
    {39, 0xFC7FF11F, 32, 1, 17},
    {40, 0xFF8421FF, 32, 1, 11},
    {41, 0xF8FF888F, 32, 1, 19},
    {42, 0xFE10843F, 32, 1, 13},
    {43, 0xF9FF249F, 32, 1, 20},
    {44, 0xFFFFFFFF, 32, 1, 10},
    {45, 0, 32, 1, 10},
    {46, 0, 16, 1, 10},
    {47, 0, 16, 1, 10},
    {48, 0, 32, 1, 10},
    {49, 0, 32, 1, 10},
    {50, 0, 32, 1, 10},
    {51, 0, 8, 1, 10},
    {52, 0, 32, 1, 10},
    {53, 0, 32, 1, 10},
    {54, 0, 32, 1, 10},
    {55, 0, 32, 1, 10},
    {56, 0, 32, 1, 10},
    {57, 0, 32, 1, 10},
    {58, 0, 32, 1, 10},
    {59, 0, 32, 1, 10},
    {60, 0, 32, 1, 10},
};

// Entry k belongs to slot 9 + k, so slot 11 gets 2. VisitHeader walks slots 9 to 13 with fixed
// bounds; a longer table here would not reach the file without a change there.
constexpr uint32_t kRandomAmplitude[] = {1, 1, 2, 2, 2};  // slots 9 to 13
constexpr size_t kFirstRandomSlot = 9;

struct UserLineType {
  const char* name;
  uint32_t segments;
};

// Row i describes user line type i, whose pattern stands in line type slot 28 + i. Rows left out
// are zero-initialised, which makes their name a null pointer.
constexpr UserLineType kUserLineTypeTable[kUserLineTypes] = {
    {"", 0},
    {"continuous", 0},
    {"dashed", 2},
    {"dashed spaced", 2},
    {"long dashed dotted", 4},
    {"long dashed double-dotted", 6},
    {"long dashed triplicate-dotted", 8},
    {"dotted", 2},
    {"chain", 4},
    {"chain double dash", 6},
    {"dashed dotted", 4},
    {"double-dashed dotted", 6},
    {"dashed double-dotted", 6},
    {"double-dashed double-dotted", 8},
    {"dashed triplicate-dotted", 8},
    {"double-dashed triplicate-dotted", 10},
    {"undefined", 0},
    // 17 to 32: no name, no segments.
};

// The stored pitch rows. The lengths of the pattern named in row i stand in
// row i + 1 from slot 1 on, and the tenth length of row 15's pattern in slot 0
// of row 17; they are kept (and written) exactly so, not realigned.
constexpr Table<double, kUserLineTypePitches> kPitchRows[] = {
    {0, 6.0, 1.5},                                        // 3
    {0, 6.0, 6.0},                                        // 4
    {0, 12.0, 1.5, 0.25, 1.5},                            // 5
    {0, 12.0, 1.5, 0.25, 1.5, 0.25, 1.5},                 // 6
    {0, 12.0, 1.5, 0.25, 1.5, 0.25, 1.5, 0.25, 1.5, 0},   // 7
    {0, 0.25, 1.5},                                       // 8
    {0, 12.0, 1.5, 3.5, 1.5},                             // 9
    {0, 12.0, 1.5, 3.5, 1.5, 3.5, 1.5},                   // 10
    {0, 6.0, 1.5, 0.25, 1.5},                             // 11
    {0, 6.0, 1.5, 6.0, 1.5, 0.25, 1.5},                   // 12
    {0, 6.0, 1.5, 0.25, 1.5, 0.25, 1.5},                  // 13
    {0, 6.0, 1.5, 6.0, 1.5, 0.25, 1.5, 0.25, 1.5, 0},     // 14
    {0, 6.0, 1.5, 0.25, 1.5, 0.25, 1.5, 0.25, 1.5, 0},    // 15
    {0, 6.0, 1.5, 6.0, 1.5, 0.25, 1.5, 0.25, 1.5, 0.25},  // 16
    {1.5},                                                // 17
};
constexpr size_t kFirstPitchRow = 3;

struct TextType {
  double width, height, spacing;
  uint32_t colour;
};

// Row t is text type t + 1. The header's current text settings (type 3, size 3.0 by 3.0, spacing
// 0.5, colour 2) repeat the third row, so change both together.
constexpr TextType kTextTypeTable[kTextTypes] = {
    {2.0, 2.0, 0.0, 1}, {2.5, 2.5, 0.0, 1},   {3.0, 3.0, 0.5, 2}, {4.0, 4.0, 0.5, 2},
    {5.0, 5.0, 0.5, 3}, {6.0, 6.0, 0.5, 3},   {7.0, 7.0, 1.0, 4}, {8.0, 8.0, 1.0, 4},
    {9.0, 9.0, 1.0, 5}, {10.0, 10.0, 1.0, 5},
};

}  // namespace

JwwHeader::JwwHeader() {
  // Fill first, then mark: the fill would otherwise wipe out the 3. With the default current group
  // 0, groupState becomes 3, 2, 2 and so on.
  groupState.fill(2);
  groupState[currentLayerGroup] = 3;
  groupScale.fill(1.0);
  for (size_t g = 0; g < kLayerGroups; ++g) {
    layerState[g].fill(2);
    // Each group marks its own current layer, which is layer 0 by default.
    layerState[g][groupCurrentLayer[g]] = 3;
  }
  markJumpScale.fill(1.0);
  markJumpGroup.fill(-1);

  for (size_t c = 0; c < kStandardColours; ++c) {
    const StandardColour& standard = kStandardColourTable[c];
    screenColour[c] = standard.screenColour;
    screenWidth[c] = standard.screenWidth;
    printerColour[c] = standard.printerColour;
    printerWidth[c] = standard.printerWidth;
    // Only the standard pens get a radius. The slots from 100 on stay 0.0, since VisitHeader
    // passes pen 0's radius, 1.0 here, for every extended colour.
    printerPointRadius[c] = standard.printerPointRadius;
  }
  // Pen colour 102 + i shows palette entry i; 100 and 101 are black.
  for (size_t c = kFirstExtendedColour; c < kColourSlots; ++c) {
    // The test comes before the subtraction because c is unsigned: for pens 100 and 101 the
    // palette index would wrap to a huge value.
    uint32_t colour = c < kFirstPalettePen ? 0 : ToColorRef(kPenPalette[c - kFirstPalettePen]);
    screenColour[c] = colour;
    printerColour[c] = colour;
    // Pen 101 gets 0, 102 gets 1 and the last one, 356, gets 255. Pen 100 needs its own case, as
    // 100 - 101 would wrap to 0xFFFFFFFF.
    screenWidth[c] =
        c == kFirstExtendedColour ? kExtendedColourZeroWidth : static_cast<uint32_t>(c - 101);
    printerWidth[c] = kExtendedPrinterWidth;
  }

  for (const LineType& type : kLineTypeTable) {
    lineTypePattern[type.slot] = type.pattern;
    lineTypeUnitDots[type.slot] = type.unitDots;
    lineTypePitch[type.slot] = type.pitch;
    lineTypePrinterPitch[type.slot] = type.printerPitch;
  }
  // Screen and printer amplitudes start out equal but are separate fields in the file.
  for (size_t k = 0; k < std::size(kRandomAmplitude); ++k) {
    randomAmplitude[kFirstRandomSlot + k] = kRandomAmplitude[k];
    randomPrinterAmplitude[kFirstRandomSlot + k] = kRandomAmplitude[k];
  }

  for (size_t i = 0; i < kUserLineTypes; ++i) {
    // Types 17 to 32 have a null name here, and assigning a null pointer to a std::string is
    // undefined, so they get an empty string instead.
    userLineTypeName[i] = kUserLineTypeTable[i].name == nullptr ? "" : kUserLineTypeTable[i].name;
    userLineTypeSegments[i] = kUserLineTypeTable[i].segments;
  }
  for (size_t r = 0; r < std::size(kPitchRows); ++r)
    userLineTypePitch[kFirstPitchRow + r] = kPitchRows[r];

  for (size_t t = 0; t < kTextTypes; ++t) {
    textTypeWidth[t] = kTextTypeTable[t].width;
    textTypeHeight[t] = kTextTypeTable[t].height;
    textTypeSpacing[t] = kTextTypeTable[t].spacing;
    textTypeColour[t] = kTextTypeTable[t].colour;
  }
}

}  // namespace tarvo::jww
