// The sample metafiles of four producers play through the replay; what
// reaches the driver's entries matches the source drawings: colours, texts,
// segment counts and the drawing's extent in millimetres.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>

#include "tests/emf/RecordingCalls.h"
#include "tests/emf/SampleDrawings.h"
#include "tools/emf/EmfFile.h"
#include "tools/emf/EmfReplay.h"

namespace tarvo::emf::test {
namespace {

using Ring = std::vector<std::pair<double, double>>;  // mm

// The even-odd area of rings, by midpoint scan lines 0.005 mm apart.
double EvenOddArea(const std::vector<Ring>& rings) {
  // With no points these bounds stay inverted, so the scan loop never runs and the area is 0.
  double top = 1e300, bottom = -1e300;
  for (const Ring& ring : rings)
    for (const auto& p : ring) top = std::min(top, p.second), bottom = std::max(bottom, p.second);
  constexpr double kStep = 0.005;
  double area = 0;
  std::vector<double> crossings;
  for (double y = top + kStep / 2; y < bottom; y += kStep) {
    crossings.clear();
    for (const Ring& ring : rings) {
      for (size_t i = 0; i < ring.size(); ++i) {
        auto a = ring[i], b = ring[(i + 1) % ring.size()];
        // The half-open test counts a vertex lying exactly on a scan line once, not twice, and
        // skips horizontal edges, so the division below never has a zero denominator.
        if ((a.second <= y) != (b.second <= y))
          crossings.push_back(a.first +
                              (b.first - a.first) * (y - a.second) / (b.second - a.second));
      }
    }
    std::sort(crossings.begin(), crossings.end());
    // Sorted crossings pair up as entry and exit. A line through a 50 mm square with a 26 mm hole
    // has four crossings, and its two pairs add 24 mm of width.
    for (size_t i = 0; i + 1 < crossings.size(); i += 2)
      area += (crossings[i + 1] - crossings[i]) * kStep;
  }
  return area;
}

class Samples : public ::testing::TestWithParam<SampleDrawing> {};

TEST_P(Samples, PlayAsTheSourceDrawingShows) {
  const SampleDrawing& c = GetParam();
  EmfFile file = ReadEmfFile(std::string(TARVO_SAMPLES_DIR) + "/emf/" + c.file);
  RecordingCalls calls;
  PlayEmf(file, calls, {});

  uint32_t pen = 0;
  std::set<uint32_t> colours;
  std::vector<std::u16string> texts;
  size_t segments = 0;
  double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
  bool inPath = false;
  std::vector<Ring> path;
  std::map<uint32_t, double> filled;
  // Points are converted to millimetres first, so the areas come out in mm² like those in the
  // table.
  auto ring = [&](const std::vector<DevicePoint>& points) {
    Ring mm;
    for (const auto& p : points) mm.push_back({calls.DrawingX(p), calls.DrawingY(p)});
    return mm;
  };
  for (const auto& call : calls.calls) {
    if (call.name == "SelectPen") pen = call.colour;
    if (call.name == "BeginPath") inPath = true, path.clear();
    if (call.name == "EndPath") inPath = false;
    // Rings inside a path are held back until FillPath, because a hole only subtracts when it is
    // measured together with its outer ring.
    if (call.name == "Polygon" && inPath) path.push_back(ring(call.points));
    if (call.name == "Polygon" && !inPath) filled[pen] += EvenOddArea({ring(call.points)});
    // EndPath leaves the rings in place and only the next BeginPath clears them, so they are still
    // here when the fill follows EndPath.
    if (call.name == "FillPath") filled[pen] += EvenOddArea(path);
    bool draws = call.name == "Polyline" || call.name == "Polygon" || call.name == "Text";
    if (!draws) continue;
    if (call.name == "Text") texts.push_back(call.text);
    // A polyline of n points counts as n - 1 segments; polygons and anything inside a path add
    // none.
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
  // A count of 0 is still checked and demands no polyline segments outside paths; only an absent
  // value skips the check.
  if (c.lines) {
    EXPECT_EQ(segments, *c.lines);
  }
  if (c.extent) {
    // EXPECT_NEAR fails against NaN, so an unknown dimension has to be skipped while the other is
    // still compared.
    if (!std::isnan(c.extent->width)) {
      EXPECT_NEAR(maxX - minX, c.extent->width, c.extent->tolerance);
    }
    if (!std::isnan(c.extent->height)) {
      EXPECT_NEAR(maxY - minY, c.extent->height, c.extent->tolerance);
    }
  }
  // The fills of the brush colours cover the source's areas.
  for (const auto& [colour, area] : c.fillArea) {
    // A colour that was never filled reads as 0 here and fails. The message prints the COLORREF,
    // so #ff8000 shows as 80ff.
    EXPECT_NEAR(filled[colour], area.value, area.Tolerance()) << std::hex << colour;
  }
  EXPECT_EQ(calls.calls.back().name, "EndDocument");
}

// Test names allow no slashes or dots, so inkscape/lines.emf runs as inkscape_lines_emf.
INSTANTIATE_TEST_SUITE_P(Table, Samples, ::testing::ValuesIn(SampleDrawings()),
                         [](const auto& info) { return SampleName(info.param); });

}  // namespace
}  // namespace tarvo::emf::test
