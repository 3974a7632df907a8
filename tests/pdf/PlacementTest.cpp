// Where a page lands on the driver's page: its box at true size from the
// printable area's top left, the crop box within the media box, the page's
// rotation applied, or fitted into the printable area.
#include <gtest/gtest.h>

#include "tests/pdf/DrawnSummary.h"
#include "tests/pdf/MakePdf.h"
#include "tools/pdf/PdfDocument.h"
#include "tools/pdf/PdfPlay.h"

namespace tarvo::pdf::test {
namespace {

constexpr double kPt = 25.4 / 72;

TEST(Placement, PageBoxesRotationAndFit) {
  struct Case {
    const char* what;
    TestPage page;
    bool fit;
    MmPoint low, high;  // of the fill, mm from the printable area's top left
  };
  const Case cases[] = {
      {"A4 at true size", {"0 0 595 842 re f"}, false, {0, 0}, {595 * kPt, 842 * kPt}},
      {"a crop box",
       {"100 100 200 300 re f", "0 0 595 842] /CropBox [100 100 300 400"},
       false,
       {0, 0},
       {200 * kPt, 300 * kPt}},
      {"the lower left corner, page turned by 90",
       {"0 0 10 10 re f", "0 0 300 200", 90},
       false,
       {0, 0},
       {10 * kPt, 10 * kPt}},
      {"the lower left corner, page turned by 270",
       {"0 0 10 10 re f", "0 0 300 200", 270},
       false,
       {190 * kPt, 290 * kPt},
       {200 * kPt, 300 * kPt}},
      {"the lower left corner, page turned by 180",
       {"0 0 10 10 re f", "0 0 300 200", 180},
       false,
       {290 * kPt, 0},
       {300 * kPt, 10 * kPt}},
      // Twice A4 into the printable area of A4 (198.4 x 261.4 mm): the height decides.
      {"fitted",
       {"0 0 1190 1684 re f", "0 0 1190 1684"},
       true,
       {0, 0},
       {1190 * 261.4 / 1684, 261.4}},
  };
  for (const Case& c : cases) {
    PdfDocument document("placed.pdf", Bytes(MakePdf({c.page})));
    SummaryCalls calls;
    PlayOptions options;
    options.pages = {0};
    options.fit = c.fit;
    PlayPdf(document, calls, options);
    ASSERT_EQ(calls.pages.size(), 1u) << c.what;
    const DrawnPage& page = calls.pages[0];
    EXPECT_NEAR(page.low.x, c.low.x, 0.02) << c.what;
    EXPECT_NEAR(page.low.y, c.low.y, 0.02) << c.what;
    EXPECT_NEAR(page.high.x, c.high.x, 0.02) << c.what;
    EXPECT_NEAR(page.high.y, c.high.y, 0.02) << c.what;
  }
}

TEST(Placement, ADocumentOfSeveralPagesNamesEachDrawingByItsPage) {
  PdfDocument document("plan.pdf",
                       Bytes(MakePdf({{"0 0 1 1 re f"}, {"0 0 1 1 re f"}, {"0 0 1 1 re f"}})));
  SummaryCalls calls;
  PlayOptions options;
  options.pages = {0, 2};
  options.outputPath = "out/plan.jww";
  PlayPdf(document, calls, options);
  EXPECT_EQ(calls.outputs, (std::vector<std::string>{"out/plan-1.jww", "out/plan-3.jww"}));
  EXPECT_EQ(PageOutputName("out/plan.jww", 1, 1), "out/plan.jww");
  EXPECT_EQ(PageOutputName("plan.jww", 12, 20), "plan-12.jww");
}

}  // namespace
}  // namespace tarvo::pdf::test
