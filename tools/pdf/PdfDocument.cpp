/*
 * Holds a PDF's bytes in memory, opens the library's document over them, and answers page sizes
 * and page runs from it. The constructor checks the header, starts the library, opens the document
 * and sets the page count last, so an object that exists has at least one page. Library calls are
 * made with a MessageScope open on the shared message store, from which Run takes its error count
 * and TakeWarnings its lines. Failures of the library and lack of memory become PdfError, while a
 * failure inside the device's callbacks is passed on as it was thrown.
 */
#include "tools/pdf/PdfDocument.h"

#include <ErrorCodes.h>
#include <PDFDoc.h>
#include <Page.h>
#include <Stream.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <new>

#include "tools/pdf/LibraryMessages.h"
#include "tools/pdf/PdfDevice.h"

namespace tarvo::pdf {
namespace {

// A PDF starts with "%PDF-" within its first kilobyte (readers accept junk
// before it).
bool HasPdfHeader(const std::vector<unsigned char>& bytes) {
  static const char kMagic[] = "%PDF-";
  size_t limit = bytes.size() < 1024 ? bytes.size() : 1024;
  // The whole marker must lie within the limit, so in a long file the last start tried is 1019.
  // With fewer than five bytes the loop does not run; the sum on the left avoids a subtraction
  // that would wrap.
  for (size_t i = 0; i + 5 <= limit; ++i)
    if (std::memcmp(bytes.data() + i, kMagic, 5) == 0) return true;
  return false;
}

std::string OpenFailure(int code) {
  switch (code) {
    case errBadCatalog:
      return "no readable page catalog";
    case errDamaged:
      return "damaged file";
    case errFileIO:
      return "read error";
    default:
      // The number is kept in the message so that codes without a wording of their own can still
      // be told apart.
      return "damaged file (error " + std::to_string(code) + ")";
  }
}

}  // namespace

// Defined here so that the header needs no library types. doc comes after messages and is
// therefore destroyed before them.
struct PdfDocument::Library {
  LibraryMessages messages;
  std::unique_ptr<PDFDoc> doc;
};

PdfDocument::PdfDocument(std::string name, std::vector<unsigned char> bytes)
    : name_(std::move(name)), bytes_(std::move(bytes)), library_(new Library) {
  if (!HasPdfHeader(bytes_)) throw PdfError(name_ + ": not a PDF file (no %PDF- header)");
  StartLibrary();
  Library& lib = *library_;
  MessageScope scope(lib.messages);
  int pages = 0;
  try {
    // The document owns the stream; the stream reads bytes_ in place.
    auto* stream = new MemStream(reinterpret_cast<const char*>(bytes_.data()), 0,
                                 static_cast<Goffset>(bytes_.size()), Object(objNull));
    lib.doc = std::make_unique<PDFDoc>(stream);
    if (!lib.doc->isOk()) {
      // Encryption is tested before the general case, since OpenFailure has no wording for it and
      // would call the file damaged.
      if (lib.doc->getErrorCode() == errEncrypted)
        throw PdfError(name_ + ": the PDF is encrypted and needs a password");
      throw PdfError(name_ + ": cannot read the PDF: " + OpenFailure(lib.doc->getErrorCode()));
    }
    pages = lib.doc->getNumPages();
  } catch (const std::bad_alloc&) {
    throw PdfError(name_ + ": out of memory");
  }
  if (pages <= 0) throw PdfError(name_ + ": the PDF has no pages");
  pageCount_ = pages;
}

PdfDocument::~PdfDocument() {
  if (library_) {
    // The document is closed by hand while the scope is open; left to the members' own destruction
    // it would close after the scope had ended.
    MessageScope scope(library_->messages);
    library_->doc.reset();
  }
}

PageBox PdfDocument::Box(int index) {
  MessageScope scope(library_->messages);
  Page* page = nullptr;
  try {
    page = library_->doc->getPage(index + 1);
  } catch (const std::bad_alloc&) {
    throw PdfError(name_ + ": page " + std::to_string(index + 1) + ": out of memory");
  }
  if (page == nullptr || !page->isOk())
    throw PdfError(name_ + ": page " + std::to_string(index + 1) + ": cannot read the page");
  double width = page->getCropWidth(), height = page->getCropHeight();
  // A quarter turn exchanges the sides: a crop box of 595 x 842 rotated by 90 is reported as 842 x
  // 595.
  if (page->getRotate() == 90 || page->getRotate() == 270) std::swap(width, height);
  return {std::fabs(width), std::fabs(height)};
}

PageCounts PdfDocument::Run(int index, PagePlayer* player, int& contentErrors) {
  Box(index);  // the page readable, or the reason
  Library& lib = *library_;
  MessageScope scope(lib.messages);
  PageCounts counts;
  PlayerDevice device(player, counts);
  // The error count runs on from page to page, so the page's own share is a difference: 3 before
  // and 5 after give 2. It is read after Box, whose errors are thus left out.
  int errorsBefore = lib.messages.errors;
  try {
    // 72 per inch: page points; the crop box, not clipped to (nothing here
    // draws outside a clip anyway).
    lib.doc->displayPage(&device, index + 1, 72, 72, 0, false, false, false,
                         &PlayerDevice::AbortCheck, &device);
  } catch (const std::bad_alloc&) {
    throw PdfError(name_ + ": page " + std::to_string(index + 1) + ": out of memory");
  }
  // Rethrown only once displayPage has returned; contentErrors then keeps the caller's value.
  if (device.Failure()) std::rethrow_exception(device.Failure());
  contentErrors = lib.messages.errors - errorsBefore;
  return counts;
}

std::vector<std::string> PdfDocument::TakeWarnings() {
  std::vector<std::string> warnings;
  // The swap empties the store, so a line is handed out once; the error count stays as it is.
  warnings.swap(library_->messages.lines);
  return warnings;
}

std::unique_ptr<PdfDocument> OpenPdfFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw PdfError(path + ": cannot open the file");
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
  if (in.bad()) throw PdfError(path + ": cannot read the file");
  return std::make_unique<PdfDocument>(path, std::move(bytes));
}

}  // namespace tarvo::pdf
