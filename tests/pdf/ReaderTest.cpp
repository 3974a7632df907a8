// Bad and hostile documents: a clear error naming the file, or a complete
// drawing; content the library steps over is counted, never a crash.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "tests/pdf/DrawnSummary.h"
#include "tests/pdf/MakePdf.h"
#include "tools/pdf/PdfDocument.h"
#include "tools/pdf/PdfPlay.h"

namespace tarvo::pdf::test {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// A sample that cannot be opened gives an empty vector, not an error of its own.
std::vector<unsigned char> SampleBytes(const std::string& sample) {
  std::ifstream in(std::string(TARVO_SAMPLES_DIR) + "/pdf/" + sample, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Page indexes in PlayOptions count from 0, so they run up to PageCount() - 1. The calls come back
// with one entry in pages for each page played.
SummaryCalls PlayEveryPage(PdfDocument& document) {
  SummaryCalls calls;
  PlayOptions options;
  for (int i = 0; i < document.PageCount(); ++i) options.pages.push_back(i);
  PlayPdf(document, calls, options);
  return calls;
}

// Returns the message of the PdfError thrown on opening, or an empty string when the document
// opens. Nothing is played, so errors that only show while drawing are not seen here.
std::string OpenError(std::vector<unsigned char> bytes) {
  try {
    PdfDocument document("bad.pdf", std::move(bytes));
  } catch (const PdfError& e) {
    return e.what();
  }
  return "";
}

TEST(Reader, RefusesWhatItCannotDrawWithTheReason) {
  struct Case {
    const char* what;
    std::vector<unsigned char> bytes;
    const char* message;
  };
  // Messages are compared as prefixes. For a header with nothing after it only the file name is
  // fixed, so the rest of that wording may change freely.
  const Case cases[] = {
      {"empty", {}, "bad.pdf: not a PDF file"},
      {"text", Bytes("hello, this is no document"), "bad.pdf: not a PDF file"},
      {"encrypted", SampleBytes("qpdf/encrypted.pdf"),
       "bad.pdf: the PDF is encrypted and needs a password"},
      {"no pages", Bytes(MakePdf({})), "bad.pdf: the PDF has no pages"},
      {"header only", Bytes("%PDF-1.7\n"), "bad.pdf: "},
  };
  for (const Case& c : cases) {
    std::string error = OpenError(c.bytes);
    EXPECT_THAT(error, StartsWith(c.message)) << c.what;
    // The reason must be a single line, so that a caller can print it as one line of output.
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
}

TEST(Reader, RebuildsADamagedCrossReferenceTable) {
  std::vector<unsigned char> good = SampleBytes("ghostscript/pages.pdf");
  std::string damaged(good.begin(), good.end());
  // Every offset of the table and the table's own position point elsewhere.
  size_t table = damaged.rfind("xref\n0 ");
  ASSERT_NE(table, std::string::npos);
  // Two line ends are skipped, that of "xref" and that of the "0 N" line, to reach the first
  // entry. Entries are 20 bytes long and begin with a ten-digit offset; writing ten digits over
  // ten keeps the later entries in step until "trailer" is met.
  for (size_t i = damaged.find('\n', damaged.find('\n', table) + 1) + 1;
       i < damaged.size() && damaged.compare(i, 7, "trailer") != 0; i += 20)
    damaged.replace(i, 10, "0000000077");
  // The 10 is the length of "startxref\n", so start is the first digit of the table's position.
  // The new number may be shorter than the old one, but it stands after the table and the objects,
  // so none of them move.
  size_t start = damaged.rfind("startxref\n") + 10;
  damaged.replace(start, damaged.find('\n', start) - start, "12");

  // The untouched bytes serve as the reference: the repaired document is compared with what they
  // draw, not with fixed numbers.
  PdfDocument intact("good.pdf", good);
  PdfDocument repaired("damaged.pdf", Bytes(damaged));
  ASSERT_EQ(repaired.PageCount(), 3);
  SummaryCalls want = PlayEveryPage(intact);
  SummaryCalls got = PlayEveryPage(repaired);
  ASSERT_EQ(got.pages.size(), want.pages.size());
  for (size_t i = 0; i < want.pages.size(); ++i) {
    // Exact equality is meant: both documents hold the same page content, so the same sums are
    // done in the same order.
    EXPECT_EQ(got.pages[i].fillArea, want.pages[i].fillArea);
    EXPECT_EQ(got.pages[i].strokeLength, want.pages[i].strokeLength);
    EXPECT_EQ(got.pages[i].texts.size(), want.pages[i].texts.size());
  }
}

TEST(Reader, ACutFileIsRefusedOrDrawnWhole) {
  std::vector<unsigned char> good = SampleBytes("ghostscript/pages.pdf");
  // A quarter and a half of the file lose whole objects, while the last length loses just the
  // final 40 bytes.
  for (size_t keep : {good.size() / 4, good.size() / 2, good.size() - 40}) {
    std::vector<unsigned char> cut(good.begin(), good.begin() + keep);
    try {
      PdfDocument document("cut.pdf", cut);
      SummaryCalls calls = PlayEveryPage(document);
      EXPECT_EQ(calls.pages.size(), static_cast<size_t>(document.PageCount()));
    } catch (const PdfError& e) {
      // Either outcome passes. A refusal must be a PdfError that names the file; an exception of
      // another type is not caught here and fails the test.
      EXPECT_THAT(e.what(), StartsWith("cut.pdf: ")) << keep;
    }
  }
}

TEST(Reader, GarbledContentDrawsWhatCanBeRead) {
  // The closing brackets have no opening ones and Tj gets numbers in place of a string. The blue
  // square comes after all that, so it is drawn only if reading goes on past the bad part.
  PdfDocument document(
      "garbled.pdf", Bytes(MakePdf({{"10 10 100 100 re f\n) ] >> 1 2 3 Tj BT /F9 12 Tf (x) Tj ET\n"
                                     "q 0 0 1 rg 200 200 50 50 re f Q"}})));
  SummaryCalls calls;
  PlayOptions options;
  options.pages = {0};
  PlayPdf(document, calls, options);
  ASSERT_EQ(calls.pages.size(), 1u);
  // No colour is set before the first square, so it has the PDF default, black. A point is 25.4 /
  // 72 mm: 100 by 100 points make about 1244.5 mm², the blue 50 by 50 about 311.1 mm².
  EXPECT_NEAR(calls.pages[0].fillArea[Hex(0x000000)], 100 * 100 * (25.4 / 72) * (25.4 / 72), 1);
  EXPECT_NEAR(calls.pages[0].fillArea[Hex(0x0000ff)], 50 * 50 * (25.4 / 72) * (25.4 / 72), 1);
}

TEST(Reader, APageOfAMillionTinyPathsIsDrawnWhole) {
  std::string content;
  constexpr int kSide = 1000;
  content.reserve(kSide * kSide * 24);
  for (int row = 0; row < kSide; ++row)
    for (int column = 0; column < kSide; ++column)
      content += std::to_string(column * 0.5) + " " + std::to_string(row * 0.5) + " 0.2 0.2 re f\n";
  PdfDocument document("million.pdf", Bytes(MakePdf({{content, "0 0 500 500"}})));
  SummaryCalls calls;
  PlayOptions options;
  options.pages = {0};
  PlayPdf(document, calls, options);
  ASSERT_EQ(calls.pages.size(), 1u);
  EXPECT_EQ(calls.calls, static_cast<size_t>(kSide) * kSide * 2);  // a ring and its fill each
}

TEST(Reader, ARefusedDocumentStopsThePlay) {
  std::unique_ptr<PdfDocument> document =
      OpenPdfFile(std::string(TARVO_SAMPLES_DIR) + "/pdf/inkscape/lines.pdf");
  SummaryCalls calls;
  calls.refuseStart = true;
  PlayOptions options;
  options.pages = {0};
  try {
    PlayPdf(*document, calls, options);
    // ADD_FAILURE records the failure without throwing, so the handler below cannot swallow it.
    ADD_FAILURE() << "played into a refused document";
  } catch (const PdfError& e) {
    // The message counts pages from 1, although the options asked for index 0.
    EXPECT_THAT(e.what(), HasSubstr("lines.pdf: page 1: the driver refused to start the document"));
  }
}

TEST(Reader, GlyphsWithoutUnicodeAreLeftOutAndCounted) {
  // A composite font that is not embedded and has no ToUnicode map: its
  // glyphs that the substitute font lacks have no character.
  const std::string fonts =
      "<< /Font << /F1 << /Type /Font /Subtype /Type0 /BaseFont /Unknown /Encoding /Identity-H "
      "/DescendantFonts [<< /Type /Font /Subtype /CIDFontType2 /BaseFont /Unknown "
      "/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /DW 1000 >>] >> "
      "/F2 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>";
  // Under Identity-H each code is two bytes, so <00410042> is two glyphs, 0041 and 0042. The A
  // before them is in Helvetica, an ordinary font for comparison.
  TestPage page{"BT /F2 20 Tf 100 700 Td (A) Tj /F1 20 Tf <00410042> Tj ET", "0 0 595 842", 0,
                fonts};
  PdfDocument document("glyphs.pdf", Bytes(MakePdf({page})));
  SummaryCalls calls;
  PlayOptions options;
  options.pages = {0};
  std::vector<PageCounts> counts = PlayPdf(document, calls, options);
  ASSERT_EQ(calls.pages.size(), 1u);
  // Blanks are skipped, so the check does not depend on how the texts are spaced or split. What
  // remains is the A of F2 followed by the A and B of F1.
  std::u16string letters;
  for (const DrawnText& text : calls.pages[0].texts)
    for (char16_t c : text.text)
      if (c != u' ') letters.push_back(c);
  EXPECT_EQ(letters, u"AAB");
  ASSERT_EQ(counts.size(), 1u);
  EXPECT_EQ(counts[0].glyphsWithoutUnicode, 2u);
  EXPECT_THAT(DescribePage("glyphs.pdf", 1, counts[0], 0), HasSubstr("2 glyphs without Unicode"));
}

}  // namespace
}  // namespace tarvo::pdf::test
