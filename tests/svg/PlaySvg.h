#pragma once
// An SVG document played as `tarvo plot` plays it, into a summary of the
// drawing calls.
#include <string>
#include <vector>

#include "tests/pdf/DrawnSummary.h"
#include "tools/pdf/PdfDocument.h"
#include "tools/pdf/PdfPlay.h"
#include "tools/svg/SvgToPdf.h"

namespace tarvo::svg::test {

using pdf::test::SummaryCalls;

inline std::vector<unsigned char> Bytes(const std::string& text) {
  return {text.begin(), text.end()};
}

inline SummaryCalls PlaySvgBytes(const std::string& name, const std::vector<unsigned char>& svg,
                                 pdf::PageBox* box = nullptr) {
  SvgPage page = SvgToPdf(name, svg);
  pdf::PdfDocument document(name, std::move(page.pdf));
  if (box != nullptr) *box = document.Box(0);
  SummaryCalls calls;
  pdf::PlayOptions options;
  options.pages = {0};
  pdf::PlayPdf(document, calls, options);
  return calls;
}

}  // namespace tarvo::svg::test
