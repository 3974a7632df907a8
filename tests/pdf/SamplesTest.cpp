// The sample PDFs of five producers play as their sources show: fill areas
// and stroke lengths per colour, stroke widths, texts and where they stand.
#include <gtest/gtest.h>

#include <functional>

#include "tests/pdf/DrawnSummary.h"
#include "tests/pdf/ExpectDrawing.h"
#include "tests/pdf/SourceDrawings.h"
#include "tools/pdf/PdfDocument.h"
#include "tools/pdf/PdfPlay.h"

namespace tarvo::pdf::test {
namespace {

// One page of a sample and what it must hold. The source is a function, so the expected drawing is
// built when the test runs, not while the cases are being registered.
struct SampleCase {
  const char* file;
  int page;  // from 1
  std::function<SourceDrawing()> source;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SampleCase. Without it a failing case would be shown as raw bytes.
void PrintTo(const SampleCase& c, std::ostream* os) { *os << c.file << " page " << c.page; }

// Plays the whole document even when a case looks at one page, so a page's place in the result is
// its number less one.
SummaryCalls PlayAll(const std::string& sample) {
  std::unique_ptr<PdfDocument> document =
      OpenPdfFile(std::string(TARVO_SAMPLES_DIR) + "/pdf/" + sample);
  SummaryCalls calls;
  PlayOptions options;
  for (int i = 0; i < document->PageCount(); ++i) options.pages.push_back(i);
  PlayPdf(*document, calls, options);
  return calls;
}

class Samples : public ::testing::TestWithParam<SampleCase> {};

TEST_P(Samples, HoldWhatTheirSourcesDraw) {
  const SampleCase& c = GetParam();
  SummaryCalls calls = PlayAll(c.file);
  // Stops the test before the index below could run past the pages that were played.
  ASSERT_GE(calls.pages.size(), static_cast<size_t>(c.page));
  ExpectDrawing(calls.pages[c.page - 1], c.source());
}

// Inkscape and cairo files made from one drawing share a source function, so both must agree with
// the same numbers. Each page of pages.pdf is a case of its own, and the rotated sample is
// measured against page 1 turned by a quarter.
INSTANTIATE_TEST_SUITE_P(Producers, Samples,
                         ::testing::Values(SampleCase{"inkscape/lines.pdf", 1, LinesSource},
                                           SampleCase{"inkscape/fills.pdf", 1, FillsSource},
                                           SampleCase{"inkscape/curves.pdf", 1, CurvesSource},
                                           SampleCase{"inkscape/text.pdf", 1, TextSource},
                                           SampleCase{"cairo/lines.pdf", 1, LinesSource},
                                           SampleCase{"cairo/fills.pdf", 1, FillsSource},
                                           SampleCase{"cairo/curves.pdf", 1, CurvesSource},
                                           SampleCase{"cairo/text.pdf", 1, TextSource},
                                           SampleCase{"ghostscript/pages.pdf", 1, PagesPageOne},
                                           SampleCase{"ghostscript/pages.pdf", 2, PagesPageTwo},
                                           SampleCase{"ghostscript/pages.pdf", 3, PagesPageThree},
                                           SampleCase{"qpdf/rotated.pdf", 1, RotatedPageOne}));

}  // namespace
}  // namespace tarvo::pdf::test
