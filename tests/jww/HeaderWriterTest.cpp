// The default header section read back at the offsets of the format's
// layout; expected values are typed from the format's tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "jww/Header.h"
#include "jww/Writer.h"
#include "tests/jww/ByteFixtures.h"

namespace tarvo::jww {
namespace {

using testing::ByteReader;
using testing::Bytes;
using testing::WrittenBytes;

// Writes the default header once for the whole suite, and the tests just read it. Fixed offsets
// work because most of its strings are empty and take a single length byte; a longer default
// string would shift whatever follows. The offsets run on without gaps, so a field added to the
// header moves the expected positions in the later tests.
class DefaultHeaderBytes : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    bytes_ = new Bytes(WrittenBytes([](VectorSink& file) { WriteHeader(file, JwwHeader()); }));
  }
  static void TearDownTestSuite() { delete bytes_; }
  // A new reader over the shared bytes for each call, so reads carry no position from one check to
  // the next.
  ByteReader At() const { return ByteReader(*bytes_); }
  static Bytes* bytes_;
};
Bytes* DefaultHeaderBytes::bytes_ = nullptr;

TEST_F(DefaultHeaderBytes, SizeSignatureVersionAndMemo) {
  ASSERT_EQ(bytes_->size(), 14368u);
  EXPECT_EQ(At().Text(0, 8), "JwwData.");
  // 0x258 is version 600, low byte first.
  EXPECT_EQ(testing::Slice(*bytes_, 8, 4), (Bytes{0x58, 0x02, 0x00, 0x00}));
  // The empty memo is one length byte, which is why the next field starts at 13.
  EXPECT_EQ(At().U8(12), 0);    // empty memo
  EXPECT_EQ(At().U32(13), 1u);  // sheetSize
  EXPECT_EQ(At().U32(17), 0u);  // currentLayerGroup
}

TEST_F(DefaultHeaderBytes, LayerGroupBlocks) {
  for (size_t g = 0; g < 16; ++g) {
    // A group block is 148 bytes: 20 for the group's own values (4 + 4 + 8 + 4) and 8 for each of
    // its 16 layers. Sixteen blocks from 21 end at 2389, where the next test starts.
    const size_t base = 21 + 148 * g;
    SCOPED_TRACE("group " + std::to_string(g));
    // The first group, and the first layer in each group, has state 3; the others have 2.
    EXPECT_EQ(At().U32(base), g == 0 ? 3u : 2u);
    EXPECT_EQ(At().U32(base + 4), 0u);
    EXPECT_EQ(At().F64(base + 8), 1.0);
    EXPECT_EQ(At().U32(base + 16), 0u);
    for (size_t l = 0; l < 16; ++l) {
      EXPECT_EQ(At().U32(base + 20 + 8 * l), l == 0 ? 3u : 2u) << "layer " << l;
      EXPECT_EQ(At().U32(base + 24 + 8 * l), 0u) << "layer " << l;
    }
  }
}

TEST_F(DefaultHeaderBytes, SingleValuesBeforeTheNames) {
  // Fourteen 4-byte zeros fill 2389 to 2444, directly before the five dimension values.
  for (size_t k = 0; k < 14; ++k) EXPECT_EQ(At().U32(2389 + 4 * k), 0u);
  const uint32_t dimension[] = {2002111, 5, 50150030, 11000000, 4100};
  for (size_t k = 0; k < 5; ++k) EXPECT_EQ(At().U32(2445 + 4 * k), dimension[k]);
  // The same word is written again at 3161.
  EXPECT_EQ(At().U32(2465), 0u);    // reservedWord, first time
  EXPECT_EQ(At().U32(2469), 100u);  // maxLineWidth
  EXPECT_EQ(At().F64(2473), 0.0);
  EXPECT_EQ(At().F64(2481), 0.0);
  EXPECT_EQ(At().F64(2489), 1.0);  // printScale
  EXPECT_EQ(At().U32(2497), 0u);
  EXPECT_EQ(At().U32(2501), 0u);
  const double grid[] = {15.0, 5.0, 5.0, 0.0, 0.0};
  for (size_t k = 0; k < 5; ++k) EXPECT_EQ(At().F64(2505 + 8 * k), grid[k]);
}

TEST_F(DefaultHeaderBytes, EmptyLayerAndGroupNamesAreSingleZeroBytes) {
  // 272 bytes: 16 × 16 layer names and 16 group names, each a lone zero length.
  for (size_t k = 2545; k < 2817; ++k) EXPECT_EQ(At().U8(k), 0) << "offset " << k;
}

TEST_F(DefaultHeaderBytes, ShadowViewAndMarkJumps) {
  EXPECT_EQ(At().F64(2817), 1.5);
  EXPECT_EQ(At().F64(2825), 36.0);
  EXPECT_EQ(At().U32(2833), 0u);
  EXPECT_EQ(At().F64(2837), 0.0);
  EXPECT_EQ(At().F64(2845), 0.0);
  EXPECT_EQ(At().F64(2853), 50.0);
  EXPECT_EQ(At().U32(2861), 0u);
  const double view[] = {1.0, 1.0, 0.0, 1.0, 0.0, 0.0};
  for (size_t k = 0; k < 6; ++k) EXPECT_EQ(At().F64(2865 + 8 * k), view[k]);
  for (size_t j = 0; j < 8; ++j) {
    // Each of the eight entries is three doubles and a signed 32-bit value, 28 bytes, so they end
    // at 2913 + 224 = 3137.
    const size_t base = 2913 + 28 * j;
    EXPECT_EQ(At().F64(base), 1.0);
    EXPECT_EQ(At().F64(base + 8), 0.0);
    EXPECT_EQ(At().F64(base + 16), 0.0);
    EXPECT_EQ(At().I32(base + 24), -1);
  }
}

TEST_F(DefaultHeaderBytes, TailValuesAroundTheSecondReservedWord) {
  // Comparing bits is stricter than comparing doubles, which would accept a negative zero.
  for (size_t offset : {3137u, 3145u, 3153u, 3165u, 3173u}) EXPECT_EQ(At().Bits(offset), 0u);
  EXPECT_EQ(At().U32(3161), 0u);
  EXPECT_EQ(At().F64(3181), 1.0);  // auxValue
  EXPECT_EQ(At().U32(3189), 1u);   // auxFlag
  const double parallel[] = {100, 200, 300, 400, 500, 1000, 2000, 3000, 4000, 5000, 0};
  // Eleven doubles from 3193 end at 3281, the start of the pen colours.
  for (size_t k = 0; k < 11; ++k) EXPECT_EQ(At().F64(3193 + 8 * k), parallel[k]);
}

// Screen and printer values lie in two separate tables. Ten screen entries of 8 bytes (colour and
// width) run from 3281, and ten printer entries of 16 bytes (colour, width and point radius)
// follow from 3361. Pen 2 thus has its screen colour at 3297 and its printer colour at 3393.
TEST_F(DefaultHeaderBytes, StandardColours) {
  struct Row {
    uint32_t screen, screenWidth, printer, printerWidth;
    double radius;
  };
  // One row for each pen colour, 0 to 9, with the screen and printer values side by side.
  const Row rows[10] = {
      {0xFFFFFF, 1, 0xFFFFFF, 1, 1.0}, {0xC0C000, 1, 0xFFFF00, 1, 0.2},
      {0x000000, 1, 0x000000, 2, 0.3}, {0x00C168, 1, 0x00FF00, 3, 0.4},
      {0x00C0C0, 1, 0x00FFFF, 4, 0.5}, {0xC000C0, 1, 0xFF00FF, 5, 0.5},
      {0xFF0000, 1, 0xFF0000, 6, 0.5}, {0x808000, 1, 0x808000, 7, 0.5},
      {0x8000FF, 1, 0x0000FF, 8, 0.5}, {0xC0C0C0, 1, 0xC0C0C0, 1, 1.0},
  };
  for (size_t c = 0; c < 10; ++c) {
    SCOPED_TRACE("pen colour " + std::to_string(c));
    EXPECT_EQ(At().U32(3281 + 8 * c), rows[c].screen);
    EXPECT_EQ(At().U32(3285 + 8 * c), rows[c].screenWidth);
    EXPECT_EQ(At().U32(3361 + 16 * c), rows[c].printer);
    EXPECT_EQ(At().U32(3365 + 16 * c), rows[c].printerWidth);
    EXPECT_EQ(At().F64(3369 + 16 * c), rows[c].radius);
  }
}

// Three tables follow one another with different entry sizes: eight entries of four words from
// 3521, five of five words from 3649 and four of four words from 3749. The last one ends at 3813,
// where the next test picks up.
TEST_F(DefaultHeaderBytes, FixedLineTypesAndRandomLines) {
  const uint32_t first[8][4] = {
      {0x99999999, 4, 1, 10},  {0xC3C3C3C3, 8, 1, 10},  {0xE7E7E7E7, 8, 1, 10},
      {0xF99FF99F, 16, 1, 10}, {0xFFF99FFF, 32, 1, 10}, {0xF24FF24F, 16, 1, 10},
      {0xFFF24FFF, 32, 1, 10}, {0x22222222, 4, 1, 10},
  };
  for (size_t s = 0; s < 8; ++s)
    for (size_t f = 0; f < 4; ++f) EXPECT_EQ(At().U32(3521 + 16 * s + 4 * f), first[s][f]);
  // pattern, screen amplitude, pitch, printer amplitude, printer pitch
  const uint32_t random[5][5] = {
      {0xCCB2B32A, 1, 3, 1, 5},  {0xCCB2B32A, 1, 4, 1, 10}, {0xCCB2B32A, 2, 5, 2, 15},
      {0xCCB2B32A, 2, 6, 2, 20}, {0xCCB2B32A, 2, 7, 2, 25},
  };
  for (size_t s = 0; s < 5; ++s)
    for (size_t f = 0; f < 5; ++f) EXPECT_EQ(At().U32(3649 + 20 * s + 4 * f), random[s][f]);
  // Same four fields as the first table; the last two rows share a pattern and differ in the
  // remaining values.
  const uint32_t wide[4][4] = {
      {0xFFF99FFF, 32, 2, 20},
      {0xFFF24FFF, 32, 2, 20},
      {0xFFFE7FFF, 32, 2, 20},
      {0xFFFE7FFF, 32, 4, 40},
  };
  for (size_t s = 0; s < 4; ++s)
    for (size_t f = 0; f < 4; ++f) EXPECT_EQ(At().U32(3749 + 16 * s + 4 * f), wide[s][f]);
}

TEST_F(DefaultHeaderBytes, DisplayEyeAndSolidColour) {
  for (size_t k = 0; k < 13; ++k) EXPECT_EQ(At().U32(3813 + 4 * k), 0u);
  // Read as signed, since the values are negative.
  for (size_t k = 0; k < 3; ++k) EXPECT_EQ(At().I32(3865 + 4 * k), -4500);
  EXPECT_EQ(At().F64(3877), 2000.0);
  EXPECT_EQ(At().F64(3885), 1000000.0);
  EXPECT_EQ(At().F64(3893), 1000000.0);
  EXPECT_EQ(At().F64(3901), 1000000.0);
  // A double near 35.264, given as its bits so that no decimal rounding enters the comparison.
  EXPECT_EQ(At().Bits(3909), 0x4041A1D785686A66u);
  for (size_t k = 0; k < 4; ++k) EXPECT_EQ(At().Bits(3917 + 8 * k), 0u);
  EXPECT_EQ(At().U32(3949), 0u);
  // The last word before the extended tables, which start at 3957.
  EXPECT_EQ(At().U32(3953), 0x808080u);
}

TEST_F(DefaultHeaderBytes, ExtendedScreenColoursFollowThePalette) {
  // Pen colours 100 and 101 are black; 102 + i is palette entry i as COLORREF.
  struct Probe {
    size_t n;
    uint32_t colour;
  };
  // Entry n is pen colour 100 + n, so palette entry i sits at n = i + 2. A COLORREF keeps red in
  // its lowest byte: n = 2, palette entry 0, is 0x0000FF and therefore red.
  const Probe probes[] = {
      {0, 0x000000},   {1, 0x000000},   {2, 0x0000FF},   {3, 0x00FFFF},   {8, 0xFFFFFF},
      {9, 0x808080},   {11, 0x0000FF},  {12, 0x7F7FFF},  {21, 0x003FFF},  {31, 0x007FFF},
      {131, 0xFFFF00}, {203, 0xCC0099}, {250, 0x333333}, {255, 0xFFFFFF}, {256, 0x000000},
  };
  for (const Probe& probe : probes)
    EXPECT_EQ(At().U32(3957 + 8 * probe.n), probe.colour) << "extended colour " << probe.n;
  EXPECT_EQ(At().U32(3957 + 4), 0u);  // width of pen colour 100
  // Widths count up from 0 at the second entry to 255 at the last, while the first entry is 0 as
  // well and is checked on its own.
  for (size_t n = 1; n < 257; ++n) EXPECT_EQ(At().U32(3957 + 8 * n + 4), n - 1) << n;
}

TEST_F(DefaultHeaderBytes, ExtendedPrinterEntriesCarryPenZeroRadius) {
  for (size_t n = 0; n < 257; ++n) {
    // An entry is 17 bytes while its name is empty: one length byte, colour, width and an 8-byte
    // radius. The 257 entries end at 6013 + 4369 = 10382.
    const size_t base = 6013 + 17 * n;
    SCOPED_TRACE("extended colour " + std::to_string(n));
    EXPECT_EQ(At().U8(base), 0);                            // empty name
    // Reads the expected colour from the screen table in the same file, so this holds just as far
    // as the palette test does.
    EXPECT_EQ(At().U32(base + 1), At().U32(3957 + 8 * n));  // printer colour = screen colour
    EXPECT_EQ(At().U32(base + 5), 18u);
    EXPECT_EQ(At().F64(base + 9), 1.0);
  }
}

TEST_F(DefaultHeaderBytes, UserLineTypeSlots) {
  // Each slot holds four words, and 33 slots of 16 bytes end at 10910, where the names begin.
  const uint32_t slots[33][4] = {
      {0, 0, 0, 0},
      {0xFFFFFFFF, 32, 1, 10},
      {0xFE3FFE3F, 16, 1, 15},
      {0xF00FF00F, 16, 1, 24},
      {0xFFFBBFFF, 32, 1, 15},
      {0xFFEEEFFF, 32, 1, 17},
      {0xFFBBBBFF, 32, 1, 19},
      {0x10101010, 8, 1, 7},
      {0xFFFDBFFF, 32, 1, 19},
      {0xFFF6DFFF, 32, 1, 24},
      {0xFFE083FF, 32, 1, 9},
      {0xFC7FF11F, 32, 1, 17},
      {0xFF8421FF, 32, 1, 11},
      {0xF8FF888F, 32, 1, 19},
      {0xFE10843F, 32, 1, 13},
      {0xF9FF249F, 32, 1, 20},
      {0xFFFFFFFF, 32, 1, 10},
      {0, 32, 1, 10},
      {0, 16, 1, 10},
      {0, 16, 1, 10},
      {0, 32, 1, 10},
      {0, 32, 1, 10},
      {0, 32, 1, 10},
      {0, 8, 1, 10},
      {0, 32, 1, 10},
      {0, 32, 1, 10},
      {0, 32, 1, 10},
      {0, 32, 1, 10},
      {0, 32, 1, 10},
      {0, 32, 1, 10},
      {0, 32, 1, 10},
      {0, 32, 1, 10},
      {0, 32, 1, 10},
  };
  for (size_t i = 0; i < 33; ++i)
    for (size_t f = 0; f < 4; ++f)
      EXPECT_EQ(At().U32(10382 + 16 * i + 4 * f), slots[i][f]) << "slot " << 28 + i;
}

// The names differ in length, so the entries can't be found by multiplication and a running offset
// walks them. An entry is a length byte, the name, a 4-byte segment count and ten doubles: 85
// bytes plus the name. For "dashed" that is 91.
TEST_F(DefaultHeaderBytes, UserLineTypeNamesSegmentsAndPitches) {
  struct Row {
    const char* name;
    uint32_t segments;
    std::vector<double> pitch;  // the rest of the ten slots is 0
  };
  const Row rows[17] = {
      {"", 0, {}},
      {"continuous", 0, {}},
      {"dashed", 2, {}},
      {"dashed spaced", 2, {0, 6.0, 1.5}},
      {"long dashed dotted", 4, {0, 6.0, 6.0}},
      {"long dashed double-dotted", 6, {0, 12.0, 1.5, 0.25, 1.5}},
      {"long dashed triplicate-dotted", 8, {0, 12.0, 1.5, 0.25, 1.5, 0.25, 1.5}},
      {"dotted", 2, {0, 12.0, 1.5, 0.25, 1.5, 0.25, 1.5, 0.25, 1.5, 0}},
      {"chain", 4, {0, 0.25, 1.5}},
      {"chain double dash", 6, {0, 12.0, 1.5, 3.5, 1.5}},
      {"dashed dotted", 4, {0, 12.0, 1.5, 3.5, 1.5, 3.5, 1.5}},
      {"double-dashed dotted", 6, {0, 6.0, 1.5, 0.25, 1.5}},
      {"dashed double-dotted", 6, {0, 6.0, 1.5, 6.0, 1.5, 0.25, 1.5}},
      {"double-dashed double-dotted", 8, {0, 6.0, 1.5, 0.25, 1.5, 0.25, 1.5}},
      {"dashed triplicate-dotted", 8, {0, 6.0, 1.5, 6.0, 1.5, 0.25, 1.5, 0.25, 1.5, 0}},
      {"double-dashed triplicate-dotted", 10, {0, 6.0, 1.5, 0.25, 1.5, 0.25, 1.5, 0.25, 1.5, 0}},
      {"undefined", 0, {0, 6.0, 1.5, 6.0, 1.5, 0.25, 1.5, 0.25, 1.5, 0.25}},
  };
  size_t offset = 10910;
  for (size_t i = 0; i < 33; ++i) {
    SCOPED_TRACE("user line type " + std::to_string(i));
    // Entries from 17 on have no name and no segments, so the table stops there.
    const std::string name = i < 17 ? rows[i].name : "";
    // Stops at a wrong length, because each later offset depends on it.
    ASSERT_EQ(At().U8(offset), name.size());
    EXPECT_EQ(At().Text(offset + 1, name.size()), name);
    offset += 1 + name.size();
    EXPECT_EQ(At().U32(offset), i < 17 ? rows[i].segments : 0u);
    offset += 4;
    for (size_t s = 0; s < 10; ++s) {
      double expected = 0.0;
      // Positions past the end of a short list keep the expected 0.
      if (i < 17 && s < rows[i].pitch.size()) expected = rows[i].pitch[s];
      if (i == 17 && s == 0) expected = 1.5;  // the tenth length of row 15's pattern
      EXPECT_EQ(At().F64(offset + 8 * s), expected) << "slot " << s;
    }
    offset += 80;
  }
  // 33 × 85 bytes plus 273 name bytes, counted from 10910. Landing here confirms that the text
  // types start where the next tests expect them.
  EXPECT_EQ(offset, 13988u);
}

TEST_F(DefaultHeaderBytes, LongestUserLineTypeNameHasItsLengthByte) {
  // "double-dashed triplicate-dotted" is user line type 15.
  size_t offset = 10910;
  // Skips fifteen entries by their own length bytes, which works because each name is short enough
  // for a one-byte length.
  for (size_t i = 0; i < 15; ++i) offset += 1 + At().U8(offset) + 4 + 80;
  EXPECT_EQ(At().U8(offset), 0x1F);
  EXPECT_EQ(At().Text(offset + 1, 31), "double-dashed triplicate-dotted");
}

TEST_F(DefaultHeaderBytes, TextTypesAndTextSettings) {
  const double size[10] = {2.0, 2.5, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0, 10.0};
  const double spacing[10] = {0.0, 0.0, 0.5, 0.5, 0.5, 0.5, 1.0, 1.0, 1.0, 1.0};
  const uint32_t colour[10] = {1, 1, 2, 2, 3, 3, 4, 4, 5, 5};
  for (size_t t = 0; t < 10; ++t) {
    // A text type is three doubles and a colour word, 28 bytes; ten of them end at 14268.
    const size_t base = 13988 + 28 * t;
    EXPECT_EQ(At().F64(base), size[t]);
    // Width and height are equal by default, so this test wouldn't notice if the two were swapped.
    EXPECT_EQ(At().F64(base + 8), size[t]);
    EXPECT_EQ(At().F64(base + 16), spacing[t]);
    EXPECT_EQ(At().U32(base + 24), colour[t]);
  }
  EXPECT_EQ(At().F64(14268), 3.0);
  EXPECT_EQ(At().F64(14276), 3.0);
  EXPECT_EQ(At().F64(14284), 0.5);
  EXPECT_EQ(At().U32(14292), 2u);
  EXPECT_EQ(At().U32(14296), 3u);
  EXPECT_EQ(At().F64(14300), 0.0);
  EXPECT_EQ(At().F64(14308), 0.0);
  EXPECT_EQ(At().U32(14316), 0u);
  const double offsets[6] = {-1.0, 0.0, 1.0, -1.0, 0.0, 1.0};
  // Six doubles from 14320 end at 14368, the size of the whole header.
  for (size_t k = 0; k < 6; ++k) EXPECT_EQ(At().F64(14320 + 8 * k), offsets[k]);
}

// The default word is 0 and can't be told from the zeros around it, so this test uses a distinct
// value. The field keeps its 4 bytes, so the default offsets still apply.
TEST_F(DefaultHeaderBytes, NonZeroReservedWordIsWrittenTwice) {
  JwwHeader header;
  header.reservedWord = 0xA1B2C3D4;
  Bytes bytes = WrittenBytes([&](VectorSink& file) { WriteHeader(file, header); });
  ByteReader at(bytes);
  EXPECT_EQ(at.U32(2465), 0xA1B2C3D4u);
  EXPECT_EQ(at.U32(3161), 0xA1B2C3D4u);
}

// 419 is the last version without the extended tables and 420 the first with them. The tables span
// 3957 to 13987, so the older header is 10031 bytes shorter, 4337 in all.
TEST(HeaderVersion, BelowFourTwentyLeavesOutTheExtendedTables) {
  const Bytes modern = WrittenBytes([](VectorSink& file) { WriteHeader(file, JwwHeader()); });
  for (uint32_t version : {419u, 351u}) {
    JwwHeader header;
    header.version = version;
    const Bytes old = WrittenBytes([&](VectorSink& file) { WriteHeader(file, header); });
    ASSERT_EQ(old.size(), 14368u - (13988u - 3957u));
    ByteReader at(old);
    EXPECT_EQ(at.U32(8), version);
    // Everything else up to item 35 is unchanged, and the text types follow it directly.
    EXPECT_EQ(testing::Slice(old, 12, 3957 - 12), testing::Slice(modern, 12, 3957 - 12));
    EXPECT_EQ(testing::Slice(old, 3957, old.size()), testing::Slice(modern, 13988, 14368));
  }
  JwwHeader at420;
  at420.version = 420;
  EXPECT_EQ(WrittenBytes([&](VectorSink& file) { WriteHeader(file, at420); }).size(), 14368u);
}

// Pen colours index the header's tables directly, so a default record, with pen 2, is drawn with
// the third entry of each.
TEST(HeaderDefaults, TwoHeadersAreEqualAndDefaultPenIsStandardTwo) {
  JwwHeader first, second;
  EXPECT_EQ(first, second);
  EntityAttributes attributes;
  EXPECT_EQ(first.screenColour[attributes.penColour], 0x000000u);
  EXPECT_EQ(first.printerWidth[attributes.penColour], 2u);
  EXPECT_EQ(first.printerPointRadius[attributes.penColour], 0.3);
}

}  // namespace
}  // namespace tarvo::jww
