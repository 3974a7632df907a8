// Text records: position, angle, length, sizes, face and the code page text.
#include <gtest/gtest.h>

#include <cmath>

#include "conversion/Text.h"
#include "tests/conversion/DrawingHarness.h"

namespace tarvo::testing {
namespace {

// Draws text through a session and checks the record it leaves in the document. Each test gets a
// fresh fixture with a started session, sets the resolution, pen or code page it needs, draws, and
// then fetches the record with OnlyText. Settings must come before the draw call, as the record
// takes what is current then. Parameterised suites cover end points and face names; the plain
// tests cover sizes, attributes, counts and a conversion that fails.
class TextTest : public ::testing::Test {
 protected:
  void SetUp() override { session.Start(); }
  // The size checks above do not stop the test, so at(0) does: without a record it throws instead
  // of reading past the end.
  const jww::CDataMoji& OnlyText() {
    const jww::EntitySet& entities = session.document().entities;
    EXPECT_EQ(entities.texts.size(), 1u);
    EXPECT_EQ(entities.drawOrder, (std::vector<jww::DrawOrderEntry>{{jww::kText, 0}}));
    return entities.texts.at(0);
  }
  DrawingSession session;
};

struct GeometryCase {
  int32_t height, width, orientation;
  const char16_t* text;
  double angle;   // degrees in the record
  double length;  // millimetres along the angle (R = 2540: 100 device units = 1 mm)
  double height_mm;
};

class TextGeometry : public TextTest, public ::testing::WithParamInterface<GeometryCase> {};

TEST_P(TextGeometry, EndPointLiesTheLengthAlongTheAngle) {
  const GeometryCase c = GetParam();
  EXPECT_EQ(session.Text(2540, 29700 - 2540, c.height, c.width, c.orientation, "Arial", c.text), 1);
  const jww::CDataMoji& text = OnlyText();
  EXPECT_EQ(text.startX, -25.4);
  EXPECT_EQ(text.startY, -25.4);
  EXPECT_EQ(text.angle, c.angle);
  EXPECT_EQ(text.height, c.height_mm);
  const double radians = c.angle * 3.14159265358979323846 / 180;
  EXPECT_NEAR(text.endX, -25.4 + c.length * std::cos(radians), 1e-12);
  EXPECT_NEAR(text.endY, -25.4 + c.length * std::sin(radians), 1e-12);
  EXPECT_EQ(text.textType, 0u);
  EXPECT_EQ(text.width, 0.0);
  EXPECT_EQ(text.spacing, 0.0);
}

// At 100 units per millimetre the upright ab case gives 100 × 2 × 0.8 = 160 units, or 1.6 mm. The
// negative height gives -1.6 mm, so that end lies at x = -25.4 - 1.6 = -27.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextGeometry,
    ::testing::Values(
        // lfWidth 0: length lfHeight × n × 0.8 (10 × 5 × 0.8 = 40 device units).
        GeometryCase{10, 0, 0, u"abcde", 0.0, 0.4, 0.1},
        // lfWidth set: lfWidth × n (3 × 5 = 15).
        GeometryCase{10, 3, 0, u"abcde", 0.0, 0.15, 0.1},
        GeometryCase{100, 0, 900, u"ab", 90.00000134110451, 1.6, 1.0},
        GeometryCase{100, 0, 450, u"ab", 45.000000670552254, 1.6, 1.0},
        GeometryCase{100, 0, -900, u"ab", -90.00000134110451, 1.6, 1.0},
        // A negative height stays negative and points the end backwards.
        GeometryCase{-100, 0, 0, u"ab", 0.0, -1.6, -1.0},
        // An empty text ends where it starts.
        GeometryCase{100, 0, 0, u"", 0.0, 0.0, 1.0}));

TEST_F(TextTest, AngleIsTheSinglePrecisionTenth) {
  EXPECT_EQ(conversion::TextAngle(900), 90.00000134110451);
  EXPECT_EQ(conversion::TextAngle(450), 45.000000670552254);
  EXPECT_EQ(conversion::TextAngle(0), 0.0);
}

TEST_F(TextTest, OrientationZeroEndsToTheRightByTheLength) {
  session.Text(0, 29700, 100, 0, 0, "Arial", u"abcd");
  const jww::CDataMoji& text = OnlyText();
  EXPECT_EQ(text.endY, text.startY);
  EXPECT_EQ(text.endX, text.startX + 100 * 4 * 0.8 * 25.4 / 2540);
}

// 254 units per inch are 10 per millimetre, so a height of 254 units is 25.4 mm.
TEST_F(TextTest, SizesFollowTheResolution) {
  session.resolution = 254;
  session.Text(0, 29700, 254, 0, 0, "Arial", u"ab");
  EXPECT_EQ(OnlyText().height, 25.4);
}

TEST_F(TextTest, AttributesAreTheCurrentOnes) {
  session.Pen(Rgb(255, 0, 0), 250);
  session.Text(0, 0, 10, 0, 0, "Arial", u"x");
  EXPECT_EQ(OnlyText().attributes, (jww::EntityAttributes{0, 1, 102, 2, 0, 0, 0}));
}

struct FaceCase {
  std::string face;
  std::string stored;
};

class TextFace : public TextTest, public ::testing::WithParamInterface<FaceCase> {};

TEST_P(TextFace, UpToTheFirstZeroAtMost31Bytes) {
  session.Text(0, 0, 10, 0, 0, GetParam().face, u"x");
  EXPECT_EQ(OnlyText().fontName, GetParam().stored);
}

// The last face needs its explicit length of 9: without it the string would already end at the
// zero, and the cut would go untested.
INSTANTIATE_TEST_SUITE_P(Faces, TextFace,
                         ::testing::Values(FaceCase{"Arial", "Arial"}, FaceCase{"", ""},
                                           FaceCase{std::string(32, 'F'), std::string(31, 'F')},
                                           FaceCase{std::string(31, 'G'), std::string(31, 'G')},
                                           FaceCase{std::string("MS\0Mincho", 9), "MS"}));

TEST_F(TextTest, TextIsConvertedToTheCodePageAndCutAtAZeroUnit) {
  ScopedEnvironment codePage("TARVO_CODEPAGE", "CP932");
  const char16_t units[] = {0x65E5, 0x672C, u'A', 0, u'B', u'C'};
  session.Text(0, 0, 10, 0, 0, "MS Gothic", units, 6);
  const jww::CDataMoji& text = OnlyText();
  // The literal is split because A is a hex digit and would otherwise join the escape \x7B.
  EXPECT_EQ(text.text,
            "\x93\xFA\x96\x7B"
            "A");
  // The count still gives the length: 10 × 6 × 0.8 device units.
  EXPECT_NEAR(text.endX - text.startX, 48 * 25.4 / 2540, 1e-12);
}

TEST_F(TextTest, ANegativeCountIsAnEmptyText) {
  // The temporary string holding the 60 font bytes lives until the call returns, so its data()
  // pointer stays valid throughout.
  session.Text(std::string(60, '\0').data(), 0, 0, u"abc", -4);
  const jww::CDataMoji& text = OnlyText();
  EXPECT_EQ(text.text, "");
  EXPECT_EQ(text.endX, text.startX);
}

TEST_F(TextTest, AConversionThatCannotRunGivesNoRecord) {
#if defined(_WIN32)
  GTEST_SKIP() << "the code page is the system's there; its conversion always runs";
#endif
  ScopedEnvironment codePage("TARVO_CODEPAGE", "NO-SUCH-CODEPAGE");
  // The call still returns 1 although the text is dropped, so only the empty draw order shows the
  // failure.
  EXPECT_EQ(session.Text(0, 0, 10, 0, 0, "Arial", u"abc"), 1);
  EXPECT_TRUE(session.document().entities.drawOrder.empty());
}

}  // namespace
}  // namespace tarvo::testing
