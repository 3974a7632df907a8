#include "tools/pdf/PdfDocument.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "tools/pdf/PdfDevice.h"

namespace tarvo::pdf {
namespace {

// A PDF starts with "%PDF-" within its first kilobyte (readers accept junk
// before it).
bool HasPdfHeader(const std::vector<unsigned char>& bytes) {
  static const char kMagic[] = "%PDF-";
  size_t limit = bytes.size() < 1024 ? bytes.size() : 1024;
  for (size_t i = 0; i + 5 <= limit; ++i)
    if (std::memcmp(bytes.data() + i, kMagic, 5) == 0) return true;
  return false;
}

void KeepWarning(void* user, const char* message) {
  auto* warnings = static_cast<std::vector<std::string>*>(user);
  if (warnings->size() < 100) warnings->push_back(message != nullptr ? message : "");
}

// Errors are reported by what they stop; the library's own lines would only
// repeat them.
void DropError(void*, const char*) {}

}  // namespace

struct PdfDocument::Library {
  fz_context* ctx = nullptr;
  fz_stream* stream = nullptr;
  pdf_document* doc = nullptr;
  std::vector<std::string> warnings;

  ~Library() {
    if (ctx == nullptr) return;
    pdf_drop_document(ctx, doc);
    fz_drop_stream(ctx, stream);
    fz_drop_context(ctx);
  }
};

PdfDocument::PdfDocument(std::string name, std::vector<unsigned char> bytes)
    : name_(std::move(name)), bytes_(std::move(bytes)), library_(new Library) {
  if (!HasPdfHeader(bytes_)) throw PdfError(name_ + ": not a PDF file (no %PDF- header)");
  Library& lib = *library_;
  lib.ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
  if (lib.ctx == nullptr) throw PdfError(name_ + ": out of memory");
  fz_set_warning_callback(lib.ctx, KeepWarning, &lib.warnings);
  fz_set_error_callback(lib.ctx, DropError, nullptr);
  // Colours are converted by stated formulas, not colour management.
  fz_disable_icc(lib.ctx);

  fz_context* ctx = lib.ctx;
  // Set inside the library's try block and read after it.
  volatile int pages = -1;
  volatile int encrypted = 0;
  char message[256] = "";
  fz_try(ctx) {
    lib.stream = fz_open_memory(ctx, bytes_.data(), bytes_.size());
    lib.doc = pdf_open_document_with_stream(ctx, lib.stream);
    encrypted = pdf_needs_password(ctx, lib.doc);
    if (!encrypted) pages = pdf_count_pages(ctx, lib.doc);
  }
  fz_catch(ctx) { std::strncpy(message, fz_caught_message(ctx), sizeof message - 1); }
  if (encrypted) throw PdfError(name_ + ": the PDF is encrypted and needs a password");
  if (pages < 0)
    throw PdfError(name_ + ": cannot read the PDF: " + (message[0] ? message : "damaged file"));
  if (pages == 0) throw PdfError(name_ + ": the PDF has no pages");
  pageCount_ = pages;
}

PdfDocument::~PdfDocument() = default;

PageBox PdfDocument::Box(int index) {
  fz_context* ctx = library_->ctx;
  fz_rect box = fz_empty_rect;
  bool failed = false;
  char message[256] = "";
  fz_page* page = nullptr;
  fz_var(page);
  fz_try(ctx) {
    page = fz_load_page(ctx, &library_->doc->super, index);
    box = fz_bound_page(ctx, page);
  }
  fz_always(ctx) { fz_drop_page(ctx, page); }
  fz_catch(ctx) {
    failed = true;
    std::strncpy(message, fz_caught_message(ctx), sizeof message - 1);
  }
  if (failed) throw PdfError(name_ + ": page " + std::to_string(index + 1) + ": " + message);
  return {box.x1 - box.x0, box.y1 - box.y0};
}

PageCounts PdfDocument::Run(int index, PagePlayer* player, int& contentErrors) {
  fz_context* ctx = library_->ctx;
  PageCounts counts;
  fz_cookie cookie = {};
  std::exception_ptr failure;
  bool failed = false;
  char message[256] = "";
  fz_page* page = nullptr;
  fz_device* dev = nullptr;
  fz_var(page);
  fz_var(dev);
  fz_try(ctx) {
    page = fz_load_page(ctx, &library_->doc->super, index);
    fz_rect box = fz_bound_page(ctx, page);
    dev = NewPlayerDevice(ctx, player, &counts, &cookie, &failure);
    // Page points from the box's top left.
    fz_run_page(ctx, page, dev, fz_translate(-box.x0, -box.y0), &cookie);
    fz_close_device(ctx, dev);
  }
  fz_always(ctx) {
    fz_drop_device(ctx, dev);
    fz_drop_page(ctx, page);
  }
  fz_catch(ctx) {
    failed = true;
    std::strncpy(message, fz_caught_message(ctx), sizeof message - 1);
  }
  if (failure) std::rethrow_exception(failure);
  if (failed) throw PdfError(name_ + ": page " + std::to_string(index + 1) + ": " + message);
  contentErrors = cookie.errors;
  return counts;
}

std::vector<std::string> PdfDocument::TakeWarnings() {
  std::vector<std::string> warnings;
  warnings.swap(library_->warnings);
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
