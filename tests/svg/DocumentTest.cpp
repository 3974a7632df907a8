// The document model as librsvg resolves it: true size from width and height
// in every unit (or the viewBox), transforms through nested groups, styles
// from attributes, style properties and style sheets, fill rules, texts; and
// documents that cannot be drawn refused with the reason.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/pdf/ExpectDrawing.h"
#include "tests/svg/PlaySvg.h"

namespace tarvo::svg::test {
namespace {

using pdf::test::Hex;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Each test builds a small SVG text, sends it through PlaySvgBytes and compares the result with
// numbers worked out by hand. PlaySvgBytes converts the bytes to a PDF, reads the page box from it
// and plays page 0 into a SummaryCalls, so the checks cover the whole route and not just the
// parsing. Document supplies the root element with its namespace, and the caller's size text goes
// in as raw attributes. Leaving that text empty gives a root without width, height or viewBox.
// Expected values are in millimetres, or square millimetres for areas.
std::string Document(const std::string& size, const std::string& body) {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" " + size + ">" + body + "</svg>";
}

// Every size keeps the 2:1 shape of the viewBox, so the rectangle covers the page without margins
// and its area must equal the page's. 384 px, for example, is 384 * 25.4 / 96 = 101.6 mm.
TEST(Document, TrueSizeFromWidthAndHeightInEveryUnit) {
  struct Case {
    const char* size;
    double widthMm, heightMm;
  };
  // A red rectangle over the whole viewBox (0 0 40 20) fills the page.
  const Case cases[] = {
      {"width=\"40mm\" height=\"20mm\"", 40, 20},
      {"width=\"4cm\" height=\"2cm\"", 40, 20},
      {"width=\"4in\" height=\"2in\"", 101.6, 50.8},
      {"width=\"144pt\" height=\"72pt\"", 50.8, 25.4},
      {"width=\"12pc\" height=\"6pc\"", 50.8, 25.4},
      {"width=\"384px\" height=\"192px\"", 101.6, 50.8},
      {"width=\"384\" height=\"192\"", 101.6, 50.8},
      {"", 40 * 25.4 / 96, 20 * 25.4 / 96},  // the viewBox in px
      {"width=\"100%\" height=\"100%\"", 40 * 25.4 / 96, 20 * 25.4 / 96},
  };
  for (const Case& c : cases) {
    std::string svg = Document(std::string(c.size) + " viewBox=\"0 0 40 20\"",
                               "<rect width=\"40\" height=\"20\" fill=\"#ff0000\"/>");
    pdf::PageBox box;
    SummaryCalls calls = PlaySvgBytes("size.svg", Bytes(svg), &box);
    // The page box is in points, 72 to the inch: 40 mm arrives as about 113.39 pt and is turned
    // back here.
    EXPECT_NEAR(box.widthPt * 25.4 / 72, c.widthMm, 0.01) << c.size;
    EXPECT_NEAR(box.heightPt * 25.4 / 72, c.heightMm, 0.01) << c.size;
    // Stops the test here, since the checks below index the first page.
    ASSERT_EQ(calls.pages.size(), 1u);
    double area = c.widthMm * c.heightMm;
    // A missing colour reads as area 0 and fails. For the 40 x 20 mm page the 1 % margin is 8 mm²
    // of 800.
    EXPECT_NEAR(calls.pages[0].fillArea[Hex(0xff0000)], area, area * 0.01) << c.size;
    // The area alone would not notice a shifted rectangle, so the low corner is held to the origin
    // as well.
    EXPECT_NEAR(calls.pages[0].low.x, 0, 0.02) << c.size;
    EXPECT_NEAR(calls.pages[0].low.y, 0, 0.02) << c.size;
  }
}

// The viewBox is as many units wide and high as the page is millimetres, so one user unit is 1 mm
// and the expected numbers can be read off the source after applying the group transforms.
TEST(Document, NestedGroupsTransformsAndStyles) {
  std::string svg = Document(
      "width=\"200mm\" height=\"100mm\" viewBox=\"0 0 200 100\"",
      "<style>.hole { fill-rule: evenodd; fill: #0000ff }</style>"
      "<g transform=\"translate(10 10)\">"
      "  <g transform=\"scale(2)\">"
      // 10 x 5 at (0, 0), scaled: 20 x 10 at (10, 10); stroke 0.5 scaled to 1 mm.
      "    <rect width=\"10\" height=\"5\" style=\"fill:#00ff00;stroke:#ff0000;stroke-width:0.5\"/>"
      "  </g>"
      // A 40 mm square with a 20 mm hole, by its class.
      "  <path class=\"hole\" d=\"M 50 0 h 40 v 40 h -40 z M 60 10 h 20 v 20 h -20 z\"/>"
      // Nonzero (the default) fills the same rings whole.
      "  <path fill=\"#808080\" d=\"M 100 0 h 40 v 40 h -40 z M 110 10 h 20 v 20 h -20 z\"/>"
      "  <circle cx=\"170\" cy=\"20\" r=\"10\" fill=\"#ffff00\" fill-opacity=\"0.3\"/>"
      "  <ellipse cx=\"20\" cy=\"60\" rx=\"10\" ry=\"5\" fill=\"none\" stroke=\"#000000\"/>"
      "  <polygon points=\"50,50 70,50 60,70\" fill=\"#800000\"/>"
      "  <line x1=\"100\" y1=\"60\" x2=\"140\" y2=\"60\" stroke=\"#008000\" stroke-width=\"3\"/>"
      "  <text x=\"150\" y=\"60\" font-family=\"DejaVu Sans\" font-size=\"5\" fill=\"#000080\" "
      "        transform=\"rotate(-90 150 60)\">Up</text>"
      "</g>"
      "<use href=\"#missing\"/><image href=\"other.png\" width=\"10\" height=\"10\"/>");
  // The use of a missing id and the external image have no entry in the expectation below; they
  // must not stop the rest from being drawn.
  SummaryCalls calls = PlaySvgBytes("model.svg", Bytes(svg));
  ASSERT_EQ(calls.pages.size(), 1u);
  pdf::test::SourceDrawing want;
  double kPi = pdf::test::kPi;
  // The two ring paths differ only in fill rule and place: evenodd leaves 1600 - 400 = 1200 mm²,
  // while nonzero fills 1600 because both rings run the same way round. The circle counts with its
  // full area and plain colour despite its opacity of 0.3.
  want.fillArea = {{Hex(0x00ff00), 20 * 10},
                   {Hex(0x0000ff), 40 * 40 - 20 * 20},
                   {Hex(0x808080), 40 * 40},
                   {Hex(0xffff00), kPi * 10 * 10},
                   {Hex(0x800000), 20 * 20 / 2.0}};
  // The scaled rectangle's outline is 2 * (20 + 10) = 60 mm. The ellipse's perimeter is 4a * E(k)
  // with a = 10 and k = sqrt(1 - (5/10)²), about 48.4 mm; comp_ellint_2 takes k itself, not its
  // square.
  want.strokeLength = {{Hex(0xff0000), 60},
                       {Hex(0x000000), 4 * 10 * std::comp_ellint_2(std::sqrt(1 - 0.25))},
                       {Hex(0x008000), 40}};
  // The ellipse names no stroke width, so it gets SVG's default of 1.
  want.strokeWidthMm = {{Hex(0xff0000), 1}, {Hex(0x000000), 1}, {Hex(0x008000), 3}};
  // The outer translation moves the anchor from (150, 60) to (160, 70), with y still counted
  // downwards. SVG's rotate(-90) turns anticlockwise on the page, which is +90 here.
  want.texts = {{u"Up", 160, 70, 5, 90, Hex(0x000080), "DejaVuSans"}};
  pdf::test::ExpectDrawing(calls.pages[0], want);
}

TEST(Document, RefusesWhatItCannotDraw) {
  struct Case {
    const char* what;
    std::string svg;
    // Only the start of the message is compared, so the detail after it may vary.
    const char* message;
  };
  // In the entities case each level repeats the one before ten times: a is 10 characters, h is
  // 10^8, and the text would expand to 10^9. The document must be refused instead of expanded.
  const Case cases[] = {
      {"empty", "", "bad.svg: not a readable SVG document: "},
      {"not XML", "this is no document", "bad.svg: not a readable SVG document: "},
      {"cut", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10mm\" height=\"10mm\"><rect",
       "bad.svg: not a readable SVG document: "},
      {"no size", Document("", "<rect width=\"10\" height=\"10\"/>"),
       "bad.svg: the document has no size"},
      {"zero size", Document("width=\"0mm\" height=\"10mm\"", ""), "bad.svg: the document's size"},
      {"huge", Document("width=\"1e30mm\" height=\"10mm\"", ""), "bad.svg: the document's size"},
      {"entities",
       "<?xml version=\"1.0\"?><!DOCTYPE svg [<!ENTITY a \"aaaaaaaaaa\">"
       "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c "
       "\"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
       "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\"><!ENTITY e "
       "\"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">"
       "<!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\"><!ENTITY g "
       "\"&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;\">"
       "<!ENTITY h \"&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;\">]>"
       "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10mm\" height=\"10mm\">"
       "<text y=\"5\">&h;&h;&h;&h;&h;&h;&h;&h;&h;&h;</text></svg>",
       "bad.svg: "},
  };
  for (const Case& c : cases) {
    try {
      SummaryCalls calls = PlaySvgBytes("bad.svg", Bytes(c.svg));
      // Reached only if nothing was thrown. The failure is not fatal, so the remaining cases still
      // run.
      ADD_FAILURE() << c.what << " was drawn";
    } catch (const SvgError& e) {
      EXPECT_THAT(e.what(), StartsWith(c.message)) << c.what;
      // The reason must stay on one line, whatever the parser reported.
      EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace tarvo::svg::test
