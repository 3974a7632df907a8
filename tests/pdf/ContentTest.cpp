// What a page's content becomes: colours by the stated formulas in every
// colour space, texts by render mode, and what is counted instead of drawn
// (patterns, shadings, soft masks, images); the reader's messages stay with
// the document.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/pdf/DrawnSummary.h"
#include "tests/pdf/MakePdf.h"
#include "tools/pdf/PdfDocument.h"
#include "tools/pdf/PdfPlay.h"

namespace tarvo::pdf::test {
namespace {

using ::testing::HasSubstr;

// A point is 1/72 inch of 25.4 mm, so an area in pt² times this is mm², the unit of SummaryCalls:
// 100 pt² are about 12.45 mm².
constexpr double kMm2PerPt2 = (25.4 / 72) * (25.4 / 72);
const char kHelvetica[] = "/Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >>";

// What one replay of a single page left behind: the calls the driver got and the counts PlayPdf
// returned for that page.
struct Played {
  SummaryCalls calls;
  PageCounts counts;
};

// Replays a one-page PDF made in memory. The catalog, page tree, page and content take objects 1
// to 4, so the first extra object is 5 and the next 6; the resources in these tests refer to them
// by those numbers.
Played Play(const TestPage& page, const std::vector<std::string>& extra = {}) {
  PdfDocument document("content.pdf", Bytes(MakePdf({page}, extra)));
  Played played;
  PlayOptions options;
  options.pages = {0};
  std::vector<PageCounts> counts = PlayPdf(document, played.calls, options);
  // Without a returned entry the counts keep their initial state, and the index stays within the
  // vector.
  if (!counts.empty()) played.counts = counts[0];
  return played;
}

// Each case sets a fill colour in its own way and fills the same square, so the colour is the only
// thing that differs between them.
TEST(Content, ColoursFollowTheFormulasInEverySpace) {
  // A 10 x 10 pt square each; the expected colour from the formulas:
  // gray and RGB as given (halves round up), CMYK by 255(1 - c)(1 - k), an
  // ICC-based space by its number of components, a separation, DeviceN and
  // an indexed colour through their alternate or base space.
  const std::string spaces =
      "<< /ColorSpace << /Sep [/Separation /Spot /DeviceCMYK << /FunctionType 2 /Domain [0 1] "
      "/C0 [0 0 0 0] /C1 [0 1 1 0] /N 1 >>] /Dn [/DeviceN [/A /B] /DeviceRGB << /FunctionType 4 "
      "/Domain [0 1 0 1] /Range [0 1 0 1 0 1] /Length 11 >> ] /Idx [/Indexed /DeviceRGB 1 "
      "<ff000000ff00>] /Icc [/ICCBased 5 0 R] >> >>";
  struct Case {
    const char* what;
    const char* operators;
    uint32_t colour;
  };
  // Half steps: 0.1, 0.3 and 0.5 times 255 are 25.5, 76.5 and 127.5, rounded up to 1A, 4D and 80.
  // CMYK 0 0.5 0 0.2: red and blue are 255 * 0.8 = 204 (CC), green is 255 * 0.5 * 0.8 = 102 (66).
  // Half of /Sep lies midway between C0 and C1, so magenta and yellow are 0.5 and give FF8080.
  // Index 1 takes the second triplet of the table.
  const Case cases[] = {
      {"gray", "0.2 g", Hex(0x333333)},
      {"rgb on half steps", "0.1 0.3 0.5 rg", Hex(0x1A4D80)},
      {"cmyk", "0 0.5 0 0.2 k", Hex(0xCC66CC)},
      {"cmyk black", "0 0 0 1 k", Hex(0x000000)},
      {"separation", "/Sep cs 1 scn", Hex(0xFF0000)},
      {"separation half", "/Sep cs 0.5 scn", Hex(0xFF8080)},
      {"indexed", "/Idx cs 1 scn", Hex(0x00FF00)},
      {"icc-based cmyk", "/Icc cs 1 0 0 0 scn", Hex(0x00FFFF)},
  };
  for (const Case& c : cases) {
    TestPage page{std::string(c.operators) + " 0 0 10 10 re f", "0 0 595 842", 0, spaces};
    // The first extra is object 5, which /Icc names. Its stream holds no profile, so the expected
    // colour has to come from its dictionary, four components read as CMYK.
    Played played =
        Play(page, {"<< /N 4 /Alternate /DeviceCMYK /Length 8 >>\nstream\nnot icc\nendstream",
                    "<< /Length 11 >>\nstream\n{pop 0 exch}\nendstream"});
    ASSERT_EQ(played.calls.pages.size(), 1u) << c.what;
    const auto& areas = played.calls.pages[0].fillArea;
    // Exactly one colour may be filled; this also makes areas.begin() valid to read below.
    ASSERT_EQ(areas.size(), 1u) << c.what;
    // Both sides are COLORREFs with red in the low byte, so a failure prints the bytes as blue,
    // green, red: pure red shows as ff.
    EXPECT_EQ(areas.begin()->first, c.colour)
        << c.what << std::hex << " got " << areas.begin()->first;
    // The square is about 12.45 mm²; the tolerance leaves room for whole device units of 0.01 mm
    // and for the scan line steps of FilledArea.
    EXPECT_NEAR(areas.begin()->second, 100 * kMm2PerPt2, 0.1) << c.what;
  }
}

// The render mode outlasts ET, so each text after the first sets its own; the first uses the
// default, fill. BT resets the text position, so each Td counts from the page's origin. The two
// colours are set once and hold for all the texts.
TEST(Content, TextsByRenderMode) {
  // Fill, stroke, fill and stroke (drawn once, in the fill colour),
  // invisible, fill and clip, clip only.
  TestPage page{
      "0 1 0 rg 0 0 1 RG BT /F1 12 Tf 100 700 Td (fill) Tj ET BT 1 Tr /F1 12 Tf 100 650 Td "
      "(stroke) Tj ET BT 2 Tr /F1 12 Tf 100 600 Td (both) Tj ET BT 3 Tr /F1 12 Tf 100 550 Td "
      "(hidden) Tj ET BT 3 Tr /F1 12 Tf 100 500 Td (hidden) Tj ET BT 4 Tr /F1 12 Tf 100 450 Td "
      "(fillclip) Tj ET BT 7 Tr /F1 12 Tf 100 400 Td (clip) Tj ET",
      "0 0 595 842", 0, std::string("<< ") + kHelvetica + " >>"};
  Played played = Play(page);
  ASSERT_EQ(played.calls.pages.size(), 1u);
  std::vector<std::pair<std::u16string, uint32_t>> texts;
  for (const DrawnText& text : played.calls.pages[0].texts)
    texts.push_back({text.text, text.colour});
  // The comparison covers order and number too, so a text drawn twice, as "both" would be by a
  // separate fill and stroke, fails here.
  EXPECT_EQ(texts,
            (std::vector<std::pair<std::u16string, uint32_t>>{{u"fill", Hex(0x00FF00)},
                                                              {u"stroke", Hex(0x0000FF)},
                                                              {u"both", Hex(0x00FF00)},
                                                              {u"fillclip", Hex(0x00FF00)}}));
  // Seven texts are shown: "fillclip" counts both as drawn and as a clip, "clip" only as a clip,
  // and the two in mode 3 as invisible.
  EXPECT_EQ(played.counts.texts, 4u);
  EXPECT_EQ(played.counts.invisibleTexts, 2u);
  EXPECT_EQ(played.counts.clips, 2u);  // the text objects that clip
}

// Neither font has a font file or a ToUnicode map, so the strings have to be found through the
// named encoding and the character collection. Horizontal text arrives as one driver text per
// string.
TEST(Content, JapaneseTextsOfFontsThatAreNotEmbedded) {
  // "図面" in Shift-JIS through 90ms-RKSJ-H, "平面" in UCS-2 through
  // UniJIS-UCS2-H: predefined character maps of the Japan1 collection.
  const std::string fonts =
      "<< /Font << /F1 << /Type /Font /Subtype /Type0 /BaseFont /MS-Gothic /Encoding /90ms-RKSJ-H "
      "/DescendantFonts [<< /Type /Font /Subtype /CIDFontType2 /BaseFont /MS-Gothic "
      "/CIDSystemInfo << /Registry (Adobe) /Ordering (Japan1) /Supplement 2 >> /DW 1000 >>] >> "
      "/F2 << /Type /Font /Subtype /Type0 /BaseFont /HeiseiMin-W3 /Encoding /UniJIS-UCS2-H "
      "/DescendantFonts [<< /Type /Font /Subtype /CIDFontType0 /BaseFont /HeiseiMin-W3 "
      "/CIDSystemInfo << /Registry (Adobe) /Ordering (Japan1) /Supplement 2 >> /DW 1000 >>] >> "
      ">> >>";
  TestPage page{"BT /F1 20 Tf 100 700 Td <907D96CA> Tj ET BT /F2 20 Tf 100 600 Td <5E739762> Tj ET",
                "0 0 595 842", 0, fonts};
  Played played = Play(page);
  ASSERT_EQ(played.calls.pages.size(), 1u);
  std::vector<std::pair<std::u16string, std::string>> texts;
  for (const DrawnText& text : played.calls.pages[0].texts) texts.push_back({text.text, text.face});
  // The face must be the BaseFont name from the file, not that of a substitute font.
  EXPECT_EQ(texts, (std::vector<std::pair<std::u16string, std::string>>{
                       {u"図面", "MS-Gothic"}, {u"平面", "HeiseiMin-W3"}}));
  EXPECT_EQ(played.counts.glyphsWithoutUnicode, 0u);
}

// Unlike the horizontal strings above, a vertical one is expected as a separate driver text for
// each glyph.
TEST(Content, VerticalJapaneseTextStandsWhereItsGlyphsDo) {
  // "平面図" written downward at 20 pt from (100, 600): each glyph's
  // vertical origin is half its width right of and 0.88 of the size above
  // its baseline origin, and the next glyph stands 20 pt lower.
  const std::string fonts =
      "<< /Font << /F1 << /Type /Font /Subtype /Type0 /BaseFont /HeiseiMin-W3 /Encoding "
      "/UniJIS-UCS2-V /DescendantFonts [<< /Type /Font /Subtype /CIDFontType0 /BaseFont "
      "/HeiseiMin-W3 /CIDSystemInfo << /Registry (Adobe) /Ordering (Japan1) /Supplement 2 >> "
      "/DW 1000 >>] >> >> >>";
  TestPage page{"BT /F1 20 Tf 100 600 Td <5E73976256F3> Tj ET", "0 0 595 842", 0, fonts};
  Played played = Play(page);
  ASSERT_EQ(played.calls.pages.size(), 1u);
  const std::vector<DrawnText>& texts = played.calls.pages[0].texts;
  const std::u16string glyphs[] = {u"平", u"面", u"図"};
  ASSERT_EQ(texts.size(), 3u);
  constexpr double kMmPerPt = 25.4 / 72;
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(texts[i].text, glyphs[i]);
    // 90 pt are 31.75 mm, the same for all three glyphs, since the column runs straight down.
    EXPECT_NEAR(texts[i].at.x, (100 - 10) * kMmPerPt, 0.02) << i;
    // PDF heights count from the bottom and the summary's from the top, hence 842 minus the
    // baseline. The first glyph is at 842 - 582.4 = 259.6 pt, about 91.58 mm, and each further one
    // about 7.06 mm lower.
    EXPECT_NEAR(texts[i].at.y, (842 - (600 - 17.6 - 20.0 * i)) * kMmPerPt, 0.02) << i;
  }
}

// Each case gives the counts expected for one kind of content and the red area that must still
// reach the driver.
TEST(Content, WhatIsNotDrawnIsCounted) {
  // The cell paints blue and the mask gray, colours that no case expects. If either were drawn, it
  // would add an entry to fillArea and fail the size check at the end.
  const std::string cell = "0 0 1 rg 0 0 5 5 re f";
  const std::string mask = "0.5 g 0 0 100 100 re f";
  struct Case {
    const char* what;
    TestPage page;
    std::vector<std::string> extra;
    // The cases are initialised by position, so the numbers after the extra objects follow this
    // order, with redArea last.
    size_t fills, patterns, shadings, clips, images;
    double redArea;  // pt², of what is drawn
  };
  const std::string pattern = "<< /Pattern << /P1 5 0 R >> >>";
  // A pattern or shading fill is expected as one clip and no fill. The inline image has 4 * 1
  // pixels of 8 bits, so its data is the four bytes 01, E, I, 02, and the real EI comes after
  // them. Its literal is split after \x01 because E is a hex digit and would join the escape.
  const Case cases[] = {
      {"tiling pattern, many cells",
       {"/Pattern cs /P1 scn 10 10 100 100 re f", "0 0 595 842", 0, pattern},
       {"<< /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 10 10] /XStep 10 /YStep 10 "
        "/Resources << >> /Length " + std::to_string(cell.size()) + " >>\nstream\n" + cell +
        "\nendstream"},
       0, 1, 0, 1, 0, 0},
      // The cell covers the whole area: still a pattern, its content not drawn.
      {"tiling pattern, one cell",
       {"/Pattern cs /P1 scn 10 10 5 5 re f", "0 0 595 842", 0, pattern},
       {"<< /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 100 100] /XStep 100 /YStep 100 "
        "/Resources << >> /Length " + std::to_string(cell.size()) + " >>\nstream\n" + cell +
        "\nendstream"},
       0, 1, 0, 1, 0, 0},
      {"shading operator",
       {"q 0 0 200 200 re W n /Sh1 sh Q", "0 0 595 842", 0, "<< /Shading << /Sh1 5 0 R >> >>"},
       {"<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 200 0] /Function << /FunctionType "
        "2 /Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1 >> >>"},
       0, 0, 1, 1, 0, 0},
      {"shading pattern",
       {"/Pattern cs /P1 scn 10 10 100 100 re f", "0 0 595 842", 0, pattern},
       {"<< /PatternType 2 /Shading << /ShadingType 3 /ColorSpace /DeviceGray /Coords [50 50 0 "
        "50 50 50] /Function << /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1] /N 1 >> >> >>"},
       0, 0, 1, 1, 0, 0},
      // The mask's own content is not drawn; what it masks is.
      {"soft mask",
       {"/GS1 gs 1 0 0 rg 0 0 100 100 re f", "0 0 595 842", 0,
        "<< /ExtGState << /GS1 << /SMask << /Type /Mask /S /Luminosity /G 5 0 R >> >> >> >>"},
       {"<< /Type /XObject /Subtype /Form /BBox [0 0 100 100] /Group << /S /Transparency /CS "
        "/DeviceGray >> /Length " + std::to_string(mask.size()) + " >>\nstream\n" + mask +
        "\nendstream"},
       1, 0, 0, 2, 0, 100 * 100},
      // The content goes on after an inline image's data, "EI" inside it too.
      {"inline image",
       {std::string("q 100 0 0 100 10 10 cm BI /W 4 /H 1 /CS /G /BPC 8 ID \x01" "EI\x02\nEI Q ") +
            "1 0 0 rg 200 200 10 10 re f",
        "0 0 595 842", 0, "<< >>"},
       {},
       1, 0, 0, 0, 1, 10 * 10},
      {"image and image mask",
       {"q 100 0 0 100 10 10 cm /Im1 Do Q q 50 0 0 50 300 300 cm /Im2 Do Q", "0 0 595 842", 0,
        "<< /XObject << /Im1 5 0 R /Im2 6 0 R >> >>"},
       {"<< /Type /XObject /Subtype /Image /Width 2 /Height 1 /ColorSpace /DeviceGray "
        "/BitsPerComponent 8 /Length 2 >>\nstream\n\x01\x02\nendstream",
        "<< /Type /XObject /Subtype /Image /Width 8 /Height 1 /ImageMask true /Length 1 "
        ">>\nstream\nU\nendstream"},
       0, 0, 0, 0, 2, 0},
  };
  for (const Case& c : cases) {
    Played played = Play(c.page, c.extra);
    EXPECT_EQ(played.counts.fills, c.fills) << c.what;
    EXPECT_EQ(played.counts.patterns, c.patterns) << c.what;
    EXPECT_EQ(played.counts.shadings, c.shadings) << c.what;
    EXPECT_EQ(played.counts.clips, c.clips) << c.what;
    EXPECT_EQ(played.counts.images, c.images) << c.what;
    ASSERT_EQ(played.calls.pages.size(), 1u) << c.what;
    const auto& areas = played.calls.pages[0].fillArea;
    // The map has no entry for a colour that was never filled, which counts as an area of 0.
    double red = areas.count(Hex(0xFF0000)) ? areas.at(Hex(0xFF0000)) : 0;
    // In mm² the soft mask case expects about 1244.5 and the inline image case about 12.4.
    EXPECT_NEAR(red, c.redArea * kMm2PerPt2, 1) << c.what;
    // Red alone may appear, or nothing at all. SummaryCalls makes an entry even for a fill of no
    // area, so such a fill is noticed as well.
    EXPECT_EQ(areas.size(), c.redArea > 0 ? 1u : 0u) << c.what;
  }
}

TEST(Content, TheReadersMessagesStayWithTheDocument) {
  // Garbled content in a file whose cross-reference table points nowhere.
  std::string pdf = MakePdf({{"10 10 100 100 re f\n) ] >> 1 2 3 Tj BT /F9 12 Tf (x) Tj ET"}});
  // "startxref" and its newline are 10 characters, so start is at the first digit of the offset.
  size_t start = pdf.rfind("startxref\n") + 10;
  // The header line takes 9 bytes, so offset 9 is where object 1 begins and not the table. The
  // number stands behind all objects, so changing its length moves none of them.
  pdf.replace(start, pdf.find('\n', start) - start, "9");
  std::FILE* report = std::tmpfile();
  ASSERT_NE(report, nullptr);
  ::testing::internal::CaptureStderr();
  // The capture is already running here, so a message printed while opening the file would be
  // caught as well as one from the replay.
  PdfDocument document("garbled.pdf", Bytes(pdf));
  SummaryCalls calls;
  PlayOptions options;
  options.pages = {0};
  options.report = report;
  std::vector<PageCounts> counts = PlayPdf(document, calls, options);
  std::string printed = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(printed, "");
  ASSERT_EQ(counts.size(), 1u);
  // The rectangle ahead of the garbled operators is still drawn.
  EXPECT_EQ(counts[0].fills, 1u);
  // A stream that was written must be repositioned before it is read; this also goes back to the
  // first line, the only one checked.
  std::rewind(report);
  char line[512] = "";
  ASSERT_NE(std::fgets(line, sizeof line, report), nullptr);
  std::fclose(report);
  EXPECT_THAT(line, HasSubstr("content errors stepped over"));
  // TakeWarnings hands the messages over and leaves none behind, so the order of these two calls
  // matters.
  EXPECT_FALSE(document.TakeWarnings().empty());
  EXPECT_TRUE(document.TakeWarnings().empty());  // taken
}

}  // namespace
}  // namespace tarvo::pdf::test
