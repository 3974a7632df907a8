// PDF documents as an input of `tarvo plot`: each chosen page one drawing.
#include "tools/pdf/PdfInput.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <new>

#include "tools/pdf/PageSelection.h"
#include "tools/pdf/PdfPlay.h"

namespace tarvo::pdf {
namespace {

// Load opens the document and fixes the page indexes; Play works on both and dereferences
// document_ untested, so it needs a successful Load first. Both turn PdfError and bad_alloc into a
// message and false, and let other exceptions through.
class PdfReader final : public hostkit::InputReader {
 public:
  bool Load(const std::string& path, const hostkit::PlayEnvironment& environment,
            std::string& error) override {
    try {
      document_ = OpenPdfFile(path);
    } catch (const PdfError& e) {
      error = e.what();
      return false;
    } catch (const std::bad_alloc&) {
      error = path + ": out of memory";
      return false;
    }
    if (!SelectPages(environment.pages, document_->PageCount(), pages_, error)) {
      // SelectPages knows no file, so the path is put in front here; a PdfError already carries
      // it.
      error = path + ": " + error;
      return false;
    }
    return true;
  }

  bool Play(PlotCalls& calls, const hostkit::PlayEnvironment& environment,
            std::string& error) override {
    PlayOptions options;
    options.fit = environment.fit;
    // "plans/site.pdf" gives the document name "site".
    options.documentName = std::filesystem::path(environment.inputPath).stem().string();
    options.outputPath = environment.outputPath;
    options.pages = pages_;
    // Without verbose the null report makes PlayPdf print a line only for pages with glyphs left
    // out.
    options.report = environment.verbose ? stderr : nullptr;
    try {
      PlayPdf(*document_, calls, options);
      return true;
    } catch (const PdfError& e) {
      error = e.what();
    } catch (const std::bad_alloc&) {
      // Reported as a failed input, so that its drawings are removed.
      error = environment.inputPath + ": out of memory";
    }
    return false;
  }

 private:
  std::unique_ptr<PdfDocument> document_;
  std::vector<int> pages_;
};

}  // namespace

std::unique_ptr<hostkit::InputReader> CreatePdfReader() { return std::make_unique<PdfReader>(); }

}  // namespace tarvo::pdf
