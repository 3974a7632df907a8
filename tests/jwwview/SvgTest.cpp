#include <gtest/gtest.h>

#include <regex>
#include <sstream>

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
  EXPECT_NE(svg.find("rotate(-90 "), std::string::npos);
  EXPECT_NE(svg.find("fill=\"#0000ff\""), std::string::npos);  // COLORREF 0xFF0000 is blue
}

TEST(Svg, EmptyDrawingIsStillAPicture) {
  const std::string svg = Svg(JwwDocument());
  EXPECT_NE(svg.find("<svg"), std::string::npos);
  EXPECT_NE(svg.find("</svg>"), std::string::npos);
}

}  // namespace
}  // namespace tarvo::jwwview
