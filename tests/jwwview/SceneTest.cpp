/*
 * Checks how a drawing held in memory becomes a flat list of elements ready to be drawn.
 * BuildScene resolves pens to colours, expands block insertions into placed copies of their
 * contents, converts texts to UTF-8 and finds the sheet's size. PenColour and ArcPoints are also
 * called directly, where single values and points are easier to check. The tests pick elements by
 * index, so they also rely on the scene keeping the order in which entities were appended.
 * Coordinates stay in the drawing's own units, with y running up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "tools/jwwview/Scene.h"

namespace tarvo::jwwview {
namespace {

using namespace tarvo::jww;
constexpr double kPi = std::numbers::pi;

EntityAttributes Pen(uint16_t pen) {
  EntityAttributes a;
  a.penColour = pen;
  return a;
}

TEST(PenColour, ComesFromTheDrawingsHeader) {
  JwwHeader header;
  header.screenColour[3] = 0x123456;
  // Colours are COLORREF values, with red in the lowest byte, so 0x0000FF is red and 0xFF0000
  // blue.
  EXPECT_EQ(PenColour(header, 3), 0x123456u);
  EXPECT_EQ(PenColour(header, 2), 0x000000u);
  EXPECT_EQ(PenColour(header, 102), 0x0000FFu);  // palette entry 0, red
  EXPECT_EQ(PenColour(header, 356), 0x000000u);
  EXPECT_EQ(PenColour(header, 108), 0x000000u);  // white, the page's colour, shows black
  EXPECT_EQ(PenColour(header, 0), 0x000000u);
  // Numbers outside the known pens, among them 357 just past the last palette pen tested and the
  // type's largest value, give black.
  for (uint16_t outside : {10, 50, 99, 357, 65535}) EXPECT_EQ(PenColour(header, outside), 0u);
}

// Both solids carry the same colour of their own. Pen 10 makes it count; with pen 6 it is ignored
// and the header's colour for that pen is used.
TEST(Scene, SolidUsesItsOwnColourOnlyWithPenTen) {
  JwwDocument document;
  document.Append(CDataSolid(Pen(10), 0, 0, 1, 0, 1, 1, 0, 1, 0x00ABCDEF));
  document.Append(CDataSolid(Pen(6), 0, 0, 1, 0, 1, 1, 0, 1, 0x00ABCDEF));
  const Scene scene = BuildScene(document);
  ASSERT_EQ(scene.elements.size(), 2u);
  EXPECT_EQ(scene.elements[0].kind, ElementKind::kFill);
  EXPECT_EQ(scene.elements[0].colour, 0x00ABCDEFu);
  EXPECT_EQ(scene.elements[1].colour, 0xFF0000u);  // standard colour 6
}

// Sines and cosines of multiples of pi leave tiny remainders, so points are compared with a
// tolerance.
void ExpectNear(Point p, double x, double y) {
  EXPECT_NEAR(p.x, x, 1e-9);
  EXPECT_NEAR(p.y, y, 1e-9);
}

TEST(ArcPoints, CirclesArcsAndTiltedEllipses) {
  const EntityAttributes a;
  const auto full = ArcPoints(CDataEnko(a, 5, 5, 2, 1.0, 0.5, 0, 1, 1));
  ASSERT_GT(full.size(), 16u);
  for (Point p : full) EXPECT_NEAR(std::hypot(p.x - 5, p.y - 5), 2, 1e-9);

  const auto quarter = ArcPoints(CDataEnko(a, 0, 0, 1, 0, kPi / 2, 0, 1, 0));
  ExpectNear(quarter.front(), 1, 0);
  ExpectNear(quarter.back(), 0, 1);

  // A negative sweep runs clockwise, so the quarter ends below the centre.
  const auto clockwise = ArcPoints(CDataEnko(a, 0, 0, 1, 0, -kPi / 2, 0, 1, 0));
  ExpectNear(clockwise.back(), 0, -1);

  // Major axis 4 tilted to y, minor axis 2 along -x.
  const auto ellipse = ArcPoints(CDataEnko(a, 0, 0, 4, 0, kPi, kPi / 2, 0.5, 0));
  // Before tilting, the half ellipse runs from (4, 0) over (0, 2) to (-4, 0), the minor half-axis
  // being 4 * 0.5. A quarter turn makes that (0, 4), (-2, 0) and (0, -4). The middle index meets
  // the minor axis exactly only if the number of points is odd.
  ExpectNear(ellipse.front(), 0, 4);
  ExpectNear(ellipse[ellipse.size() / 2], -2, 0);
  ExpectNear(ellipse.back(), 0, -4);

  // A centre that is not a number gives no points at all, so it cannot spread into the picture's
  // coordinates.
  EXPECT_TRUE(ArcPoints(CDataEnko(a, NAN, 0, 1, 0, 1, 0, 1, 0)).empty());
}

TEST(Scene, BlockInsertionsPlaceTheirDefinition) {
  JwwDocument document;
  document.blockNumbers = {42};
  CDataList block;
  block.entities.Append(CDataSen(EntityAttributes{}, 0, 0, 1, 0));
  document.blockDefinitions = {block};
  // The insertion scales, then turns, then moves. The line's end (1, 0) becomes (2, 0), then (0,
  // 2), then (10, 2).
  document.Append(CDataBlock(EntityAttributes{}, 10, 0, 2, 2, kPi / 2, 42));
  document.Append(CDataBlock(EntityAttributes{}, 0, 0, 1, 1, 0, 99));  // no such block
  const Scene scene = BuildScene(document);
  ASSERT_EQ(scene.elements.size(), 1u);
  ExpectNear(scene.elements[0].points[0], 10, 0);
  ExpectNear(scene.elements[0].points[1], 10, 2);
}

TEST(Scene, BlocksThatInsertThemselvesStop) {
  JwwDocument document;
  document.blockNumbers = {1};
  CDataList block;
  block.entities.Append(CDataSen(EntityAttributes{}, 0, 0, 1, 0));
  // One level multiplies the insertions by 50, so three levels already make 125,000. The scene has
  // to stay within kMaxElements and still keep something to draw.
  for (int k = 0; k < 50; ++k)
    block.entities.Append(CDataBlock(EntityAttributes{}, 1, 0, 1, 1, 0, 1));
  document.blockDefinitions = {block};
  document.Append(CDataBlock(EntityAttributes{}, 0, 0, 1, 1, 0, 1));
  const Scene scene = BuildScene(document);  // 50^8 insertions if nothing stopped it
  EXPECT_GT(scene.elements.size(), 0u);
  EXPECT_LE(scene.elements.size(), kMaxElements);
}

TEST(Scene, TextsAreConvertedAndSizedFromTheirRecord) {
  JwwDocument document;
  // The length is the distance from (1, 2) to (4, 6), which is 5. The angle comes from the record
  // in degrees, unlike the radians of arcs and insertions, and not from the direction between
  // those points. The two bytes are one Shift-JIS character, three bytes in UTF-8.
  document.Append(CDataMoji(EntityAttributes{}, 1, 2, 4, 6, 0, 3, 3.5, 0, 30, "", "\x82\xa0"));
  document.Append(CDataMoji(EntityAttributes{}, 0, 0, 0, 0, 4, 0, 0, 0, 0, "", "x"));
  const Scene scene = BuildScene(document);
  ASSERT_EQ(scene.elements.size(), 2u);
  const Element& text = scene.elements[0];
  EXPECT_EQ(text.kind, ElementKind::kLabel);
  EXPECT_EQ(text.utf8, "\xe3\x81\x82");
  EXPECT_EQ(text.height, 3.5);
  EXPECT_EQ(text.angle, 30);
  EXPECT_DOUBLE_EQ(text.length, 5);
  EXPECT_EQ(scene.elements[1].height, 4.0);  // no height of its own: that of text type 4
}

TEST(Scene, StrokesCarryTheirPenWidthScaledWithTheirBlock) {
  JwwDocument document;
  EntityAttributes wide;
  wide.penWidth = 2;
  document.blockNumbers = {7};
  CDataList block;
  block.entities.Append(CDataSen(wide, 0, 0, 1, 0));
  document.blockDefinitions = {block};
  document.Append(CDataSen(wide, 0, 0, 1, 0));
  document.Append(CDataEnko(wide, 0, 0, 1, 0, 1, 0, 1, 0));
  document.Append(CDataSen(EntityAttributes{}, 0, 0, 1, 0));
  document.Append(CDataBlock(EntityAttributes{}, 0, 0, 3, 3, 0, 7));
  const Scene scene = BuildScene(document);
  ASSERT_EQ(scene.elements.size(), 4u);
  EXPECT_EQ(scene.elements[0].width, 2.0);
  EXPECT_EQ(scene.elements[1].width, 2.0);
  // Width 0 is passed on as 0, and the picture writer chooses the thinnest line.
  EXPECT_EQ(scene.elements[2].width, 0.0);
  // The insertion's scale applies to the pen as well: 2 * 3.
  EXPECT_DOUBLE_EQ(scene.elements[3].width, 6.0);
}

// Codes 0 to 4 are A0 to A4 lying, and 8 is twice A0. For an unknown code hasSheet is false and
// the size is not looked at.
TEST(Scene, TheSheetComesFromTheHeadersPaperSize) {
  struct Case {
    uint32_t code;
    bool known;
    double width, height;
  } cases[] = {
      {0, true, 1189, 841}, {1, true, 841, 594},   {2, true, 594, 420}, {3, true, 420, 297},
      {4, true, 297, 210},  {8, true, 1682, 1189}, {5, false, 0, 0},    {99, false, 0, 0},
  };
  for (const Case& c : cases) {
    JwwDocument document;
    document.header.sheetSize = c.code;
    const Scene scene = BuildScene(document);
    EXPECT_EQ(scene.hasSheet, c.known) << c.code;
    if (!c.known) continue;
    EXPECT_EQ(scene.sheet.width, c.width) << c.code;
    EXPECT_EQ(scene.sheet.height, c.height) << c.code;
  }
}

}  // namespace
}  // namespace tarvo::jwwview
