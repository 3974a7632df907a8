// The sample metafiles of four producers play through the replay; what
// reaches the driver matches the source drawings (tests/samples/emf/*.svg,
// shapes.fig, plot.gp): colours, texts, segment counts and the drawing's
// extent in millimetres.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

#include "tests/emf/RecordingCalls.h"
#include "tools/emf/EmfFile.h"
#include "tools/emf/EmfReplay.h"

namespace tarvo::emf::test {
namespace {

constexpr uint32_t Rgb(uint32_t hex) {
  return ((hex >> 16) & 0xFF) | (hex & 0xFF00) | ((hex & 0xFF) << 16);
}

struct Extent {
  double width, height;  // mm; NaN where the producer loses part of the drawing
  double tolerance = 0.1;
};

struct SampleCase {
  const char* file;
  std::set<uint32_t> colours;           // every colour that draws something
  std::vector<std::u16string> texts;    // in drawing order
  std::optional<size_t> strokeSegments;  // line records from outlines
  std::optional<Extent> extent;          // of everything drawn (texts: start points)
};

void PrintTo(const SampleCase& c, std::ostream* os) { *os << c.file; }

const std::set<uint32_t> kLineColours = {Rgb(0x000000), Rgb(0xff0000), Rgb(0x00a000),
                                         Rgb(0x0000ff), Rgb(0xff8000), Rgb(0x800080),
                                         Rgb(0x808080), Rgb(0x008080)};
const std::set<uint32_t> kFillColours = {Rgb(0xff0000), Rgb(0x00a000), Rgb(0x000000),
                                         Rgb(0x0000ff), Rgb(0xff8000), Rgb(0x800080)};
const std::set<uint32_t> kCurveColours = {Rgb(0x0000ff), Rgb(0xff0000), Rgb(0x008000),
                                          Rgb(0xffcc00), Rgb(0x000000)};
const std::set<uint32_t> kTextColours = {Rgb(0x000000), Rgb(0xc00000), Rgb(0x0000c0),
                                         Rgb(0x008000)};

// Extents: lines.svg spans x 10..190 and y 10..110 along the stroke centres;
// LibreOffice outlines wide strokes, which adds the half widths at the
// extreme ends (the 0.7 mm and 1.5 mm diagonals, the 0.25 mm top line).
// fills.svg spans 10..197.5 x 10..130 (plus the 0.3 mm stroke of the holed
// square when outlined); curves.svg 10..180 x 20..120 (plus the 1 mm and
// 0.5 mm strokes at their extremes); text.svg has its baselines start at
// x 10..120, y 25..110; shapes.fig spans 1200..6000 x 1200..8000 in 1/1200 in.
const SampleCase kSamples[] = {
    {"inkscape/lines.emf", kLineColours, {}, 12, Extent{180, 100}},
    {"libreoffice/lines.emf", kLineColours, {}, 0, Extent{180.610, 100.749}},
    {"libreoffice/lines_hairline.emf", kLineColours, {}, 12, Extent{180, 100}},
    {"inkscape/fills.emf", kFillColours, {}, 12, Extent{187.5, 120}},
    // LibreOffice rounds its reference device to whole pixels (705 px for
    // 186.42 mm where its 96 dpi viewport means 186.53 mm); mapped through
    // the reference device, as GDI maps it, the picture comes out 0.06 % small.
    {"libreoffice/fills.emf", kFillColours, {}, 0, Extent{187.65, 120.15, 0.15}},
    {"inkscape/curves.emf", kCurveColours, {}, std::nullopt, Extent{170, 100}},
    // LibreOffice drops the smooth quadratic (T) half of the red curve, which
    // holds the lowest point of the drawing.
    {"libreoffice/curves.emf", kCurveColours, {}, std::nullopt, Extent{170.847, NAN}},
    {"inkscape/text.emf", kTextColours, {u"Hello", u"図面", u"Hello", u"図面"}, 0,
     Extent{110, 85}},
    {"libreoffice/text.emf", kTextColours, {u"Hello", u"図面", u"Hello", u"図面"}, 0,
     Extent{110, 85}},
    {"inkscape/text_as_paths.emf", kTextColours, {}, 0, std::nullopt},
    {"fig2dev/shapes.emf", {Rgb(0xff0000), Rgb(0x000000), Rgb(0x0000ff), Rgb(0x00ff00)},
     {u"Hello"}, std::nullopt, Extent{101.6, 143.933}},
    // gnuplot's default tics (y -1..1 by 0.2, x 0..10 by 2, "% h"), the key
    // entries and the title.
    {"gnuplot/plot.emf",
     {},
     {u"-1", u"-0.8", u"-0.6", u"-0.4", u"-0.2", u" 0", u" 0.2", u" 0.4", u" 0.6", u" 0.8", u" 1",
      u" 0", u" 2", u" 4", u" 6", u" 8", u" 10", u"sin(x)", u"cos(x)", u"x/10", u"Hello 図面"},
     std::nullopt,
     std::nullopt},
};

class Samples : public ::testing::TestWithParam<SampleCase> {};

TEST_P(Samples, PlayAsTheSourceDrawingShows) {
  const SampleCase& c = GetParam();
  EmfFile file = ReadEmfFile(std::string(TARVO_SAMPLES_DIR) + "/emf/" + c.file);
  RecordingCalls calls;
  PlayEmf(file, calls, {});

  uint32_t pen = 0;
  std::set<uint32_t> colours;
  std::vector<std::u16string> texts;
  size_t segments = 0;
  double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
  bool inPath = false;
  for (const auto& call : calls.calls) {
    if (call.name == "SelectPen") pen = call.colour;
    if (call.name == "BeginPath") inPath = true;
    if (call.name == "EndPath") inPath = false;
    bool draws = call.name == "Polyline" || call.name == "Polygon" || call.name == "Text";
    if (!draws) continue;
    if (call.name == "Text") texts.push_back(call.text);
    if (call.name == "Polyline" && !inPath) segments += call.points.size() - 1;
    colours.insert(pen);
    for (const auto& p : call.points) {
      minX = std::min(minX, calls.DrawingX(p));
      maxX = std::max(maxX, calls.DrawingX(p));
      minY = std::min(minY, calls.DrawingY(p));
      maxY = std::max(maxY, calls.DrawingY(p));
    }
  }
  if (!c.colours.empty()) {
    EXPECT_EQ(colours, c.colours);
  }
  EXPECT_EQ(texts, c.texts);
  if (c.strokeSegments) {
    EXPECT_EQ(segments, *c.strokeSegments);
  }
  if (c.extent) {
    if (!std::isnan(c.extent->width)) {
      EXPECT_NEAR(maxX - minX, c.extent->width, c.extent->tolerance);
    }
    if (!std::isnan(c.extent->height)) {
      EXPECT_NEAR(maxY - minY, c.extent->height, c.extent->tolerance);
    }
  }
  EXPECT_EQ(calls.calls.back().name, "EndDocument");
}

INSTANTIATE_TEST_SUITE_P(Table, Samples, ::testing::ValuesIn(kSamples), [](const auto& info) {
  std::string name;
  for (const char* p = info.param.file; *p; ++p)
    name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return name;
});

}  // namespace
}  // namespace tarvo::emf::test
