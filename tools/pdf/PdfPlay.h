#pragma once
// Plays pages of a PDF as a host plots them: one document per page, each
// with the page at true size on the driver's page (or fitted), its content
// through the page device.
#include <cstdio>
#include <string>
#include <vector>

#include "host/PlotCalls.h"
#include "tools/pdf/PdfDocument.h"

namespace tarvo::pdf {

struct PlayOptions {
  bool fit = false;
  /// The document name of start-document; a page of several gets "-N".
  std::string documentName;
  /// The drawing's file; each page of a document of several is written to
  /// the name with "-N" before its extension. Empty lets the driver choose.
  std::string outputPath;
  std::vector<int> pages;  // indexes from 0
  /// One line per page of what was drawn and what not (null: none).
  std::FILE* report = nullptr;
};

/// "plan.jww" for the page of a one-page document, "plan-3.jww" for page 3
/// of several.
std::string PageOutputName(const std::string& outputPath, int pageNumber, int pageCount);

/// One report line: what the page held and what of it was not drawn.
std::string DescribePage(const std::string& name, int pageNumber, const PageCounts& counts,
                         int contentErrors);

/// What each page held. Throws PdfError when the driver refuses a document
/// or a page cannot be read; glyphs without Unicode are reported on stderr.
std::vector<PageCounts> PlayPdf(PdfDocument& document, PlotCalls& calls,
                                const PlayOptions& options);

}  // namespace tarvo::pdf
