/*
 * Checks the SVG text written for a drawing by searching it with regular expressions rather than
 * parsing it. Svg gives the whole picture as a string; Element cuts one tag out of it, and
 * Attribute reads a number from that tag. The last tests compare the whole picture with the same
 * drawing written in parts, which CutAtGroup splits into head and body. They rely on the writer
 * putting one picture element on a line inside a single group.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/jwwview/EveryKind.h"
#include "tools/jwwview/Svg.h"

namespace tarvo::jwwview {
namespace {

using namespace tarvo::jww;

std::string Svg(const JwwDocument& document) {
  std::ostringstream out;
  WriteSvg(out, document);
  return out.str();
}

TEST(Svg, UprightWithWhiteBackground) {
  JwwDocument document;
  document.Append(CDataSen(EntityAttributes{}, 0, 0, 0, 10));  // drawn upward
  const std::string svg = Svg(document);
  EXPECT_NE(svg.find("<svg xmlns=\"http://www.w3.org/2000/svg\""), std::string::npos);
  EXPECT_NE(svg.find("fill=\"#ffffff\""), std::string::npos);
  std::smatch m;
  // The four groups are x and y of the start, then x and y of the end. The character class also
  // admits signs and exponents.
  ASSERT_TRUE(std::regex_search(svg, m,
                                std::regex("<polyline[^>]*points=\"([-0-9.e]+),([-0-9.e]+) "
                                           "([-0-9.e]+),([-0-9.e]+)\"")));
  const double y1 = std::stod(m[2]), y2 = std::stod(m[4]);
  EXPECT_LT(y2, y1);              // the picture's y runs down
  EXPECT_GT(std::stod(m[1]), 0);  // inside the margin
  EXPECT_GT(y2, 0);
}

TEST(Svg, TextsAreEscapedRotatedAndColoured) {
  JwwDocument document;
  EntityAttributes red;
  red.penColour = 6;
  document.Append(CDataMoji(red, 0, 0, 0, 10, 0, 2, 2, 0, 90, "", "a<b & \"c\""));
  const std::string svg = Svg(document);
  EXPECT_NE(svg.find(">a&lt;b &amp; &quot;c&quot;</text>"), std::string::npos) << svg;
  // A drawing's angles run counter-clockwise, while SVG's positive angles turn clockwise because
  // its y runs down; so 90 is written as -90.
  EXPECT_NE(svg.find("rotate(-90 "), std::string::npos);
  EXPECT_NE(svg.find("fill=\"#0000ff\""), std::string::npos);  // COLORREF 0xFF0000 is blue
}

TEST(Svg, EmptyDrawingIsStillAPicture) {
  const std::string svg = Svg(JwwDocument());
  EXPECT_NE(svg.find("<svg"), std::string::npos);
  EXPECT_NE(svg.find("</svg>"), std::string::npos);
}

// The space before the name keeps "width" from matching inside "stroke-width". A missing attribute
// gives NaN, which fails the comparisons made here, so absence has to be tested with isnan.
double Attribute(const std::string& element, const char* name) {
  std::smatch m;
  if (!std::regex_search(element, m, std::regex(std::string(" ") + name + "=\"([-0-9.e]+)\"")))
    return NAN;
  return std::stod(m[1]);
}

// The first element of the picture that matches the pattern, whole.
std::string Element(const std::string& svg, const std::string& pattern) {
  // No match gives an empty string, from which Attribute then returns NaN. Callers that cut the
  // result with substr(13) need a match, since substr throws when it starts past the end.
  std::smatch m;
  return std::regex_search(svg, m, std::regex(pattern)) ? m.str() : std::string();
}

TEST(Svg, LinesTakeTheirPenWidthAndWidthZeroStaysVisible) {
  JwwDocument document;
  document.header.sheetSize = 4;  // A4: 297 mm wide in a picture of 1600 pixels
  EntityAttributes wide;
  wide.penWidth = 3;
  wide.penColour = 6;
  document.Append(CDataSen(wide, -100, 0, 100, 0));
  document.Append(CDataSen(EntityAttributes{}, -100, 10, 100, 10));
  const std::string svg = Svg(document);
  // The two lines are told apart by stroke colour: pen 6 is written as #0000ff, the default pen as
  // #000000.
  EXPECT_EQ(Attribute(Element(svg, "<polyline[^>]*stroke=\"#0000ff\"[^>]*>"), "stroke-width"), 3);
  // Width 0: the group's width, the printer's thinnest line and at least a pixel.
  const std::string group = Element(svg, "<g [^>]*>");
  // The 13 characters cut off are viewBox="0 0 with its last space, which leaves the view's width.
  const double viewWidth = std::stod(Element(svg, "viewBox=\"0 0 [0-9.e]+").substr(13));
  const double thinnest = Attribute(group, "stroke-width");
  EXPECT_GE(thinnest, 0.1);
  // The quotient is the size of one pixel in drawing units. The sheet alone gives 297 / 1600,
  // about 0.186, which is above the 0.1 checked before. The factor 0.999 allows for rounding in
  // the written numbers.
  EXPECT_GE(thinnest, viewWidth / kPictureSize * 0.999);
  // A line of width 0 has no stroke-width of its own, as that would override the one it inherits
  // from the group.
  EXPECT_TRUE(std::isnan(
      Attribute(Element(svg, "<polyline[^>]*stroke=\"#000000\"[^>]*>"), "stroke-width")));
}

TEST(Svg, ThePaperIsDrawnWhateverTheDrawingCovers) {
  JwwDocument document;
  document.header.sheetSize = 3;  // A3, 420 x 297, centred on the origin
  document.Append(CDataSen(EntityAttributes{}, 0, 0, 10, 10));
  const std::string svg = Svg(document);
  const std::string sheet = Element(svg, "<rect [^>]*fill=\"#ffffff\"[^>]*>");
  ASSERT_FALSE(sheet.empty()) << svg;
  EXPECT_EQ(Attribute(sheet, "width"), 420);
  EXPECT_EQ(Attribute(sheet, "height"), 297);
  EXPECT_GT(Attribute(sheet, "x"), 0);                         // inside the desk's margin
  EXPECT_NE(svg.find("fill=\"#d8d8d8\""), std::string::npos);  // the desk around it
  // The line's start, the origin, is the sheet's centre.
  std::smatch m;
  ASSERT_TRUE(std::regex_search(svg, m, std::regex("points=\"([-0-9.e]+),([-0-9.e]+) ")));
  // Half the sheet is 210 by 148.5, so the origin lies that far from the sheet's upper left
  // corner.
  EXPECT_NEAR(std::stod(m[1]), Attribute(sheet, "x") + 210, 1e-3);
  EXPECT_NEAR(std::stod(m[2]), Attribute(sheet, "y") + 148.5, 1e-3);

  // A drawing beyond its paper is not cut.
  document.Append(CDataSen(EntityAttributes{}, 0, 0, 1000, 0));
  // The view now has to reach from the sheet's left edge at -210 to the line's end at 1000.
  EXPECT_GT(std::stod(Element(Svg(document), "viewBox=\"0 0 [0-9.e]+").substr(13)), 1000 + 210);
}

TEST(Svg, SolidsAreOutlinedInTheirOwnColour) {
  JwwDocument document;
  EntityAttributes own;
  own.penColour = kSolidOwnColour;
  // The outline in the fill's own colour covers the hairline that smoothing would otherwise leave
  // between neighbouring solids.
  document.Append(CDataSolid(own, 0, 0, 10, 0, 10, 10, 0, 10, 0x00FFFFFF));  // white stays white
  const std::string fill = Element(Svg(document), "<polygon [^>]*>");
  EXPECT_NE(fill.find("fill=\"#ffffff\""), std::string::npos) << fill;
  EXPECT_NE(fill.find("stroke=\"#ffffff\""), std::string::npos) << fill;
  EXPECT_GT(Attribute(fill, "stroke-width"), 0);
}

// Cuts a picture at its group's opening line and at its closing.
struct Cut {
  std::string head, body;
};
// Without a group the result is an empty Cut. If "<g " is not found, the search for the line's end
// starts at npos, finds nothing, and adding 1 wraps bodyStart to 0; the check on open catches this
// before the text is cut. The last closing tag is taken as the group's end.
Cut CutAtGroup(const std::string& svg) {
  const size_t open = svg.find("<g ");
  const size_t bodyStart = svg.find('\n', open) + 1;
  const size_t close = svg.rfind("</g>");
  if (open == std::string::npos || close == std::string::npos || close < bodyStart) return {};
  return {svg.substr(0, bodyStart), svg.substr(bodyStart, close - bodyStart)};
}

TEST(Svg, PartsHoldTheWholePictureInOrderWithTheBackgroundOnce) {
  const JwwDocument document = EveryKind();
  const std::string whole = Svg(document);
  const Cut all = CutAtGroup(whole);
  // EveryKind appends seven entities, and the writer ends the line after each.
  ASSERT_EQ(std::count(all.body.begin(), all.body.end(), '\n'), 7) << whole;
  // A later part's head: the whole one's without the desk and the sheet.
  const std::string laterHead = std::regex_replace(all.head, std::regex("<rect [^\n]*\n"), "");
  // If the pattern removed nothing, the comparison of later heads below would prove nothing about
  // the background.
  ASSERT_NE(laterHead, all.head);
  // The sizes cover parts that divide unevenly, a part that fits exactly, and a limit above the
  // number of elements.
  for (size_t perPart : {1, 2, 3, 6, 7, 100}) {
    std::vector<std::string> parts;
    ASSERT_TRUE(WriteSvgParts(document, perPart, [&](const std::string& part) {
      parts.push_back(part);
      return true;
    }));
    // This is a division rounded up: with 3 to a part, (7 + 2) / 3 gives 3 parts, of 3, 3 and 1
    // elements.
    ASSERT_EQ(parts.size(), (7 + perPart - 1) / perPart) << perPart;
    std::string body;
    for (size_t k = 0; k < parts.size(); ++k) {
      const Cut cut = CutAtGroup(parts[k]);
      // Equal heads mean equal size, view and group settings, so parts drawn over one another line
      // up. The background belongs to the first part alone, as a later one would paint over what
      // is already drawn.
      EXPECT_EQ(cut.head, k == 0 ? all.head : laterHead) << perPart << " part " << k;
      EXPECT_EQ(parts[k].substr(cut.head.size() + cut.body.size()), "</g>\n</svg>\n");
      EXPECT_LE(static_cast<size_t>(std::count(cut.body.begin(), cut.body.end(), '\n')), perPart);
      body += cut.body;
    }
    // The bodies joined in order equal the whole body, so no element is lost, repeated or moved.
    EXPECT_EQ(body, all.body) << perPart;
  }
}

TEST(Svg, PartsOfAnEmptyDrawingAreOnePictureAndDrawingCanStop) {
  std::vector<std::string> parts;
  const auto keep = [&](const std::string& part) {
    parts.push_back(part);
    return true;
  };
  // A drawing without elements still makes one call, so the background gets drawn.
  ASSERT_TRUE(WriteSvgParts(JwwDocument(), 10, keep));
  ASSERT_EQ(parts.size(), 1u);
  EXPECT_EQ(parts[0], Svg(JwwDocument()));

  size_t drawn = 0;
  // The callback returns true for the first part and false for the second. Seven elements at 2 to
  // a part would make four parts, so a count of 2 shows that writing stopped at once.
  EXPECT_FALSE(WriteSvgParts(EveryKind(), 2, [&](const std::string&) { return ++drawn < 2; }));
  EXPECT_EQ(drawn, 2u);
}

}  // namespace
}  // namespace tarvo::jwwview
