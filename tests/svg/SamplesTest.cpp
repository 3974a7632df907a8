// The hand-written SVG sources, the same drawings saved by Inkscape and a
// gnuplot plot play as their sources show.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "tests/pdf/ExpectDrawing.h"
#include "tests/pdf/SourceDrawings.h"
#include "tests/svg/PlaySvg.h"

namespace tarvo::svg::test {
namespace {

using namespace tarvo::pdf::test;

std::vector<unsigned char> Sample(const std::string& path) {
  std::ifstream in(std::string(TARVO_SAMPLES_DIR) + "/" + path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct SampleCase {
  const char* file;
  std::function<SourceDrawing()> source;
};

void PrintTo(const SampleCase& c, std::ostream* os) { *os << c.file; }

class Samples : public ::testing::TestWithParam<SampleCase> {};

TEST_P(Samples, HoldWhatTheirSourcesDraw) {
  SummaryCalls calls = PlaySvgBytes(GetParam().file, Sample(GetParam().file));
  ASSERT_EQ(calls.pages.size(), 1u);
  ExpectDrawing(calls.pages[0], GetParam().source());
}

INSTANTIATE_TEST_SUITE_P(Sources, Samples,
                         ::testing::Values(SampleCase{"emf/lines.svg", LinesSource},
                                           SampleCase{"emf/fills.svg", FillsSource},
                                           SampleCase{"emf/curves.svg", CurvesSource},
                                           SampleCase{"emf/text.svg", TextSource},
                                           SampleCase{"svg/inkscape/lines.svg", LinesSource},
                                           SampleCase{"svg/inkscape/fills.svg", FillsSource},
                                           SampleCase{"svg/inkscape/curves.svg", CurvesSource},
                                           SampleCase{"svg/inkscape/text.svg", TextSource}));

// gnuplot's SVG: 800 x 600 px, the tick labels, the key and the title (the
// title's Japanese part in a font of its own), in drawing order; the three
// plots in gnuplot's first three line colours.
TEST(GnuplotSample, HoldsTheLabelsTitleAndPlotColours) {
  SummaryCalls calls = PlaySvgBytes("plot.svg", Sample("svg/gnuplot/plot.svg"));
  ASSERT_EQ(calls.pages.size(), 1u);
  const pdf::test::DrawnPage& page = calls.pages[0];
  std::vector<std::string> texts;
  for (const auto& text : page.texts) texts.push_back(Utf8(text.text));
  EXPECT_EQ(texts, (std::vector<std::string>{"-1",     "-0.8", "-0.6",   "-0.4", "-0.2", "0",
                                             "0.2",    "0.4",  "0.6",    "0.8",  "1",    "0",
                                             "2",      "4",    "6",      "8",    "10",   "sin(x)",
                                             "cos(x)", "x/10", "Hello ", "図面"}));
  for (const auto& text : page.texts) EXPECT_NEAR(text.heightMm, 12 * 25.4 / 96, 0.01);
  EXPECT_GT(page.strokeLength.at(Hex(0x9400d3)), 100);  // sin(x), 2 px wide
  EXPECT_GT(page.fillArea.at(Hex(0x009e73)), 1000);     // cos(x), half opaque: drawn whole
  EXPECT_GT(page.strokeLength.at(Hex(0x56b4e9)), 10);   // the points of x/10
}

}  // namespace
}  // namespace tarvo::svg::test
