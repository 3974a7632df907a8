#pragma once
// A PDF document opened with the PDF library (poppler): its pages, their sizes
// and a run of a page's content into a PagePlayer. Every failure is a
// PdfError whose message starts with the document's name.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/pdf/PagePlayer.h"

namespace tarvo::pdf {

class PdfError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct PageBox {
  double widthPt = 0;
  double heightPt = 0;
};

class PdfDocument {
 public:
  /// Opens the bytes; name is used in messages. Refuses what is not a PDF,
  /// an encrypted document without its password and one without pages. A
  /// damaged cross-reference table is rebuilt by the library.
  PdfDocument(std::string name, std::vector<unsigned char> bytes);
  ~PdfDocument();
  PdfDocument(const PdfDocument&) = delete;
  PdfDocument& operator=(const PdfDocument&) = delete;

  const std::string& Name() const { return name_; }
  int PageCount() const { return pageCount_; }
  /// The page's box (the crop box within the media box) with its rotation
  /// applied, in points; index from 0.
  PageBox Box(int index);
  /// Runs the page's content (rotated like its box) through player, in page
  /// points from the box's top left; without a player the content is only
  /// interpreted and counted. Content errors that the library steps over are
  /// counted in contentErrors.
  PageCounts Run(int index, PagePlayer* player, int& contentErrors);
  /// The library's warnings since the last call, one line each.
  std::vector<std::string> TakeWarnings();

 private:
  struct Library;
  std::string name_;
  std::vector<unsigned char> bytes_;  // the library reads from here
  std::unique_ptr<Library> library_;
  int pageCount_ = 0;
};

/// The whole file; a PdfError when it cannot be read.
std::unique_ptr<PdfDocument> OpenPdfFile(const std::string& path);

}  // namespace tarvo::pdf
