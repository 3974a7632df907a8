// The sample metafiles played through the driver module of this build, as
// `tarvo plot` plays them: the decoded drawings show the source drawings.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "host/DriverInterface.h"
#include "jww/PenPalette.h"
#include "jww/Reader.h"
#include "tests/emf/SampleDrawings.h"
#include "tests/emf/SynthEmf.h"
#include "tests/support/HostFolder.h"
#include "tools/emf/EmfFile.h"
#include "tools/emf/EmfReplay.h"
#include "tools/hostkit/DriverModule.h"
#include "tools/hostkit/DriverSession.h"
#include "tools/hostkit/PlotSession.h"

namespace tarvo::emf::test {
namespace {

namespace fs = std::filesystem;

// The environment variable wins over the folder fixed at build time, so the tests can be pointed
// at a driver module elsewhere.
std::string BinPath(const std::string& name) {
  const char* bin = std::getenv("TARVO_BIN_DIR");
  return (fs::path(bin != nullptr ? bin : TARVO_BINARY_DIR "/bin") / name).string();
}

// Plays a metafile through the driver into a drawing and decodes it.
jww::JwwDocument PlotThroughDriver(const EmfFile& file, const std::string& output) {
  // Declared first and so destroyed last: the temporary home outlasts the module and the session
  // that run in it.
  const testing::TemporaryHome home;
  std::string error;
  auto module = hostkit::DriverModule::Load(BinPath(kDriverModuleName), error);
  EXPECT_TRUE(module) << error;
  // The function returns a value, which rules out ASSERT. The failure is recorded above, and an
  // empty document is handed back.
  if (!module) return {};
  auto session = hostkit::DriverSession::Create(*module, error);
  EXPECT_TRUE(session) << error;
  if (!session) return {};
  session->LoadSettings(session->DefaultSettings());
  {
    // The inner block ends the plot before the output is read back below, so the reader does not
    // meet a drawing still in progress.
    hostkit::PlotSession plot(*session, output);
    ReplayOptions options;
    options.documentName = "sample";
    options.outputName = output;
    PlayEmf(file, plot, options);
  }
  jww::JwwReadResult read;
  EXPECT_TRUE(jww::ReadJwwFile(output, read, error)) << error;
  return read.document;
}

uint32_t PaletteColour(uint16_t penColour) {
  // Pens 102 to 356 map to the palette entries 0 to 254. Other numbers give a value with a
  // non-zero top byte, which no plain colour has.
  if (penColour < 102 || penColour > 356) return 0xFFFFFFFF;
  const jww::PaletteColour& c = jww::kPenPalette[penColour - 102];
  return c.red | (c.green << 8) | (c.blue << 16);
}

// A solid either carries its colour itself or names a pen of the palette; penColour tells which.
uint32_t SolidColour(const jww::CDataSolid& solid) {
  return solid.attributes.penColour == jww::kSolidOwnColour
             ? solid.colour
             : PaletteColour(solid.attributes.penColour);
}

// Adds up the differences of the three channels, from 0 for equal colours to 765 between black and
// white. The top byte is not compared.
int Distance(uint32_t a, uint32_t b) {
  int d = 0;
  for (int shift = 0; shift < 24; shift += 8)
    d += std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF));
  return d;
}

// The source colour that a shown colour stands for: the nearest one, which
// the pen palette must bring within reach.
std::optional<uint32_t> SourceColour(uint32_t shown, const std::set<uint32_t>& source) {
  // Black and white pens share the palette's white entry: the drawing's
  // background colour, which the drawing program shows in black on paper.
  if (shown == 0xFFFFFF && source.count(0)) return 0u;
  // The search keeps the first of several equally near colours, which in an ordered set is the
  // smallest value. An empty source leaves best unset, and the result is then nullopt.
  std::optional<uint32_t> best;
  for (uint32_t colour : source)
    if (!best || Distance(shown, colour) < Distance(shown, *best)) best = colour;
  // The limit applies to the sum of the channels: three channels each off by 21 add up to 63 and
  // pass, while 22 each gives 66 and fails.
  if (best && Distance(shown, *best) <= 64) return best;
  return std::nullopt;
}

// Knows two kanji and copies the low byte of other characters, which is right for ASCII. A sample
// text with another kanji needs its byte pair added here.
std::string Cp932(const std::u16string& text) {
  std::string out;
  for (char16_t c : text) {
    if (c == u'図') {
      out += "\x90\x7D";
    } else if (c == u'面') {
      out += "\x96\xCA";
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// The shoelace formula over corners in drawing order, with % 4 closing the ring. A 20 by 10 mm
// rectangle gives twice = 400 and thus 200. fabs makes the direction irrelevant, and a repeated
// corner adds nothing, so triangles work too.
double SolidArea(const jww::CDataSolid& s) {
  double x[4] = {s.p1X, s.p2X, s.p3X, s.p4X}, y[4] = {s.p1Y, s.p2Y, s.p3Y, s.p4Y};
  double twice = 0;
  for (int i = 0; i < 4; ++i) twice += x[i] * y[(i + 1) % 4] - x[(i + 1) % 4] * y[i];
  return std::fabs(twice) / 2;
}

// Whether the driver of this build fills polygons of more than four corners
// and recorded paths (both come with the triangulation work).
bool DriverFillsLargeShapes() {
  // A static local is initialised once, so the probe drawing is plotted on the first call and
  // later calls reuse the answer.
  static const bool fills = [] {
    SynthEmf emf(TempPath("probe.emf"), 50, 50);
    emf.Brush(0x0000FF);
    // Without a pen no outlines are drawn, so what the probe finds comes from the fills.
    emf.Add(U_EMRSELECTOBJECT_set(U_NULL_PEN));
    U_POINT16 pentagon[5] = {point16_set(0, 0), point16_set(100, 0), point16_set(150, 100),
                             point16_set(50, 150), point16_set(-50, 100)};
    emf.Add(U_EMRPOLYGON16_set(SynthEmf::NoBounds(), 5, pentagon));
    U_POINT16 rings[8] = {point16_set(0, 200),  point16_set(100, 200), point16_set(100, 300),
                          point16_set(0, 300),  point16_set(20, 220),  point16_set(80, 220),
                          point16_set(80, 280), point16_set(20, 280)};
    uint32_t counts[2] = {4, 4};
    emf.Add(U_EMRPOLYPOLYGON16_set(SynthEmf::NoBounds(), 2, counts, 8, rings));
    EmfFile file("probe.emf", emf.Finish());
    jww::JwwDocument drawing = PlotThroughDriver(file, TempPath("probe.jww"));
    bool polygon = false, path = false;
    // The printable area starts 17.8 mm below the paper's top: the pentagon
    // lies 0 to 15 mm below that, the rings 20 to 30 mm.
    for (const auto& s : drawing.entities.solids) {
      // Drawing y is negative below the top of the paper. Negating it and taking off 17.8 gives
      // the distance from the printable area's top in millimetres, where 100 metafile units are 10
      // mm.
      double below = -s.p1Y - 17.8;
      polygon = polygon || (below > -0.1 && below < 15.1);
      path = path || (below > 19.9 && below < 30.1);
    }
    // Both shapes must have arrived: a driver that fills just one of them counts as not filling
    // large shapes.
    return polygon && path;
  }();
  return fills;
}

// Fills of several colours, one on each route of the driver: a rectangle
// (one direct solid), an L-shaped room (triangles), a recorded path and a
// ring with a hole (scan-line trapezoids). Every solid holds its fill's exact
// colour, whatever its shape.
TEST(FillColours, EveryRouteKeepsTheFillsOwnColour) {
  // The expected result for one fill: the colour, with red in the lowest byte, and the total area
  // of the solids that carry it.
  struct Fill {
    uint32_t colour;  // COLORREF
    double areaMm2;
  };
  // The units are tenths of a millimetre. The rectangle is 20 x 10 mm; the room 20 x 10 plus 10 x
  // 10; the path 20 x 20; the ring 20 x 20 less its 10 x 10 hole, which leaves 300.
  const Fill rectangle{0xA0C0F0, 200}, room{0x80E0C0, 300}, path{0xF0B0D0, 400},
      holed{0x60A0E8, 300};
  SynthEmf emf(TempPath("colours.emf"), 100, 100);
  emf.Add(U_EMRSELECTOBJECT_set(U_NULL_PEN));
  emf.Brush(rectangle.colour);
  const U_POINT16 box[4] = {point16_set(50, 50), point16_set(250, 50), point16_set(250, 150),
                            point16_set(50, 150)};
  emf.Add(U_EMRPOLYGON16_set(SynthEmf::NoBounds(), 4, box));
  emf.Brush(room.colour);
  const U_POINT16 l[6] = {point16_set(50, 300),  point16_set(250, 300), point16_set(250, 400),
                          point16_set(150, 400), point16_set(150, 500), point16_set(50, 500)};
  emf.Add(U_EMRPOLYGON16_set(SynthEmf::NoBounds(), 6, l));
  emf.Brush(path.colour);
  emf.Add(U_EMRBEGINPATH_set());
  const U_POINT16 square[4] = {point16_set(400, 50), point16_set(600, 50), point16_set(600, 250),
                               point16_set(400, 250)};
  emf.Add(U_EMRPOLYGON16_set(SynthEmf::NoBounds(), 4, square));
  emf.Add(U_EMRENDPATH_set());
  emf.Add(U_EMRFILLPATH_set(SynthEmf::NoBounds()));
  emf.Brush(holed.colour);
  // Both rings run the same way round, so the inner one is a hole under the alternate fill rule.
  // The winding rule would fill it and give 400 instead of 300.
  const U_POINT16 rings[8] = {point16_set(400, 300), point16_set(600, 300), point16_set(600, 500),
                              point16_set(400, 500), point16_set(450, 350), point16_set(550, 350),
                              point16_set(550, 450), point16_set(450, 450)};
  const uint32_t counts[2] = {4, 4};
  emf.Add(U_EMRPOLYPOLYGON16_set(SynthEmf::NoBounds(), 2, counts, 8, rings));
  EmfFile file("colours.emf", emf.Finish());
  const jww::JwwDocument drawing = PlotThroughDriver(file, TempPath("colours.jww"));

  std::map<uint32_t, double> area;
  for (const auto& s : drawing.entities.solids) {
    EXPECT_EQ(s.attributes.penColour, jww::kSolidOwnColour);
    // A shape may arrive as one solid or many, so the areas are summed per exact colour instead of
    // counting solids.
    area[s.colour] += SolidArea(s);
  }
  // Must come before the loop below, whose area[...] would add an entry for a missing colour and
  // so hide a wrong count.
  EXPECT_EQ(area.size(), 4u);
  for (const Fill& f : {rectangle, room, path, holed})
    EXPECT_NEAR(area[f.colour], f.areaMm2, 1e-6 * f.areaMm2) << std::hex << f.colour;
}

class Drawings : public ::testing::TestWithParam<SampleDrawing> {
 protected:
  jww::JwwDocument Plot() {
    const SampleDrawing& c = GetParam();
    EmfFile file = ReadEmfFile(std::string(TARVO_SAMPLES_DIR) + "/emf/" + c.file);
    return PlotThroughDriver(file, TempPath(SampleName(c) + ".jww"));
  }
};

TEST_P(Drawings, ShowTheSourceLinesTextsColoursAndSize) {
  const SampleDrawing& c = GetParam();
  jww::JwwDocument drawing = Plot();
  const jww::EntitySet& e = drawing.entities;

  // An absent line count means that the sample makes no statement about it, so nothing is
  // compared.
  if (c.lines) {
    EXPECT_EQ(e.lines.size(), *c.lines);
  }
  std::vector<std::string> texts, expectedTexts;
  for (const auto& text : e.texts) texts.push_back(text.text);
  for (const auto& text : c.texts) expectedTexts.push_back(Cp932(text));
  // Comparing the whole lists checks the number and the order of the texts along with their bytes.
  EXPECT_EQ(texts, expectedTexts);

  // The limits start out reversed, so the first point sets both ends of each range.
  double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
  auto extend = [&](double x, double y) {
    minX = std::min(minX, x), maxX = std::max(maxX, x);
    minY = std::min(minY, y), maxY = std::max(maxY, y);
  };
  std::set<uint32_t> shown;
  // A shown colour too far from the source fails at once; the others are collected as the source
  // colours they stand for, to be compared as a set later.
  auto colour = [&](uint32_t value) {
    if (c.colours.empty()) return;
    auto source = SourceColour(value, c.colours);
    EXPECT_TRUE(source) << std::hex << value << " is no colour of the source";
    if (source) shown.insert(*source);
  };
  for (const auto& line : e.lines) {
    extend(line.startX, line.startY), extend(line.endX, line.endY);
    colour(PaletteColour(line.attributes.penColour));
  }
  for (const auto& s : e.solids) {
    extend(s.p1X, s.p1Y), extend(s.p2X, s.p2Y), extend(s.p3X, s.p3Y), extend(s.p4X, s.p4Y);
    colour(SolidColour(s));
  }
  for (const auto& text : e.texts) {
    // Only a text's start point counts towards the size, not the width of its characters.
    extend(text.startX, text.startY);
    colour(PaletteColour(text.attributes.penColour));
  }
  // Colours and size of drawings with fills hold once the driver fills them.
  bool complete = !c.filled || DriverFillsLargeShapes();
  if (!c.colours.empty() && complete) {
    // Equality of the sets also catches a source colour that is missing from the drawing; the
    // check inside the lambda cannot see that.
    EXPECT_EQ(shown, c.colours);
  }
  if (c.extent && complete) {
    // NaN marks a side whose size the sample leaves open, so width and height can be checked
    // separately.
    if (!std::isnan(c.extent->width)) {
      EXPECT_NEAR(maxX - minX, c.extent->width, c.extent->tolerance);
    }
    if (!std::isnan(c.extent->height)) {
      EXPECT_NEAR(maxY - minY, c.extent->height, c.extent->tolerance);
    }
  }
}

TEST_P(Drawings, FillTheSourceAreasInTheirColours) {
  const SampleDrawing& c = GetParam();
  // Samples without expected areas pass here before anything is plotted.
  if (c.fillArea.empty()) return;
  if (!DriverFillsLargeShapes())
    GTEST_SKIP() << "the driver of this build does not fill polygons of more than four corners "
                    "or recorded paths yet";
  jww::JwwDocument drawing = Plot();
  // Areas are grouped by the source colour they stand for, since shades may shift slightly on the
  // way. A colour that is missing reads as 0 in the comparison below.
  std::map<uint32_t, double> area;
  for (const auto& s : drawing.entities.solids)
    if (auto source = SourceColour(SolidColour(s), c.colours)) area[*source] += SolidArea(s);
  for (const auto& [colour, expected] : c.fillArea)
    EXPECT_NEAR(area[colour], expected.value, expected.Tolerance()) << std::hex << colour;
}

// The sample's own name becomes the test name, so a single drawing can be picked with a gtest
// filter.
INSTANTIATE_TEST_SUITE_P(Table, Drawings, ::testing::ValuesIn(SampleDrawings()),
                         [](const auto& info) { return SampleName(info.param); });

}  // namespace
}  // namespace tarvo::emf::test
