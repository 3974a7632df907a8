// One drawing, three inputs: each SVG source of tests/samples/emf played
// itself, as Inkscape's EMF and as Inkscape's PDF gives the same fills,
// strokes and texts within the sample tolerances.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "tests/pdf/ExpectDrawing.h"
#include "tests/svg/PlaySvg.h"
#include "tools/emf/EmfFile.h"
#include "tools/emf/EmfReplay.h"

namespace tarvo::svg::test {
namespace {

using namespace tarvo::pdf::test;

std::vector<unsigned char> Sample(const std::string& path) {
  std::ifstream in(std::string(TARVO_SAMPLES_DIR) + "/" + path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What one input drew, as the expectation for the others. Inkscape's EMF
// keeps widths in pixels of its 1200 dpi reference device (0.021 mm).
SourceDrawing AsSource(const DrawnPage& page) {
  SourceDrawing drawing;
  for (const auto& [colour, area] : page.fillArea)
    if (area >= 0.01) drawing.fillArea[colour] = area;
  drawing.strokeLength = page.strokeLength;
  for (const auto& [colour, widths] : page.strokeWidths)
    if (widths.size() == 1) drawing.strokeWidthMm[colour] = *widths.begin() / 100.0;
  drawing.widthToleranceMm = 0.022;
  for (const DrawnText& text : page.texts)
    drawing.texts.push_back(
        {text.text, text.at.x, text.at.y, text.heightMm, text.angle, text.colour, ""});
  return drawing;
}

class SameDrawing : public ::testing::TestWithParam<const char*> {};

TEST_P(SameDrawing, ThroughEmfPdfAndSvg) {
  std::string name = GetParam();
  SummaryCalls svg = PlaySvgBytes(name + ".svg", Sample("emf/" + name + ".svg"));

  emf::EmfFile metafile =
      emf::ReadEmfFile(std::string(TARVO_SAMPLES_DIR) + "/emf/inkscape/" + name + ".emf");
  SummaryCalls emf;
  emf::PlayEmf(metafile, emf, {});

  std::unique_ptr<pdf::PdfDocument> document =
      pdf::OpenPdfFile(std::string(TARVO_SAMPLES_DIR) + "/pdf/inkscape/" + name + ".pdf");
  SummaryCalls pdf;
  pdf::PlayOptions options;
  options.pages = {0};
  pdf::PlayPdf(*document, pdf, options);

  ASSERT_EQ(svg.pages.size(), 1u);
  ASSERT_EQ(emf.pages.size(), 1u);
  ASSERT_EQ(pdf.pages.size(), 1u);
  SourceDrawing source = AsSource(svg.pages[0]);
  for (const auto& [colour, widths] : svg.pages[0].strokeWidths) {
    EXPECT_EQ(emf.pages[0].strokeWidths[colour].size(), widths.size()) << std::hex << colour;
    EXPECT_EQ(pdf.pages[0].strokeWidths[colour].size(), widths.size()) << std::hex << colour;
  }
  {
    SCOPED_TRACE("EMF against SVG");
    ExpectDrawing(emf.pages[0], source);
  }
  {
    SCOPED_TRACE("PDF against SVG");
    ExpectDrawing(pdf.pages[0], source);
  }
}

INSTANTIATE_TEST_SUITE_P(Sources, SameDrawing,
                         ::testing::Values("lines", "fills", "curves", "text"));

}  // namespace
}  // namespace tarvo::svg::test
