// SVG documents as an input of `tarvo plot`: one drawing of the document at
// its true size, played through the PDF input's page replay.
#include "tools/svg/SvgInput.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <new>

#include "tools/pdf/PageSelection.h"
#include "tools/pdf/PdfPlay.h"
#include "tools/svg/SvgToPdf.h"

namespace tarvo::svg {
namespace {

// Load turns the SVG into a PDF in memory and opens it; Play replays the pages that Load selected.
// Play relies on document_, so it may run only after a Load that returned true.
class SvgReader final : public hostkit::InputReader {
 public:
  bool Load(const std::string& path, const hostkit::PlayEnvironment& environment,
            std::string& error) override {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      error = path + ": cannot open the file";
      return false;
    }
    // The extra parentheses around the first argument keep this a variable; without them the line
    // would declare a function.
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    try {
      SvgPage page = SvgToPdf(path, bytes);
      document_ = std::make_unique<pdf::PdfDocument>(path, std::move(page.pdf));
    } catch (const SvgError& e) {
      error = e.what();
      return false;
    } catch (const pdf::PdfError& e) {
      error = e.what();
      return false;
    } catch (const std::bad_alloc&) {
      error = path + ": out of memory";
      return false;
    }
    // The choice of pages is checked against the converted PDF, so a failed selection ends the
    // input here, before Play draws anything.
    if (!pdf::SelectPages(environment.pages, document_->PageCount(), pages_, error)) {
      error = path + ": " + error;
      return false;
    }
    return true;
  }

  bool Play(PlotCalls& calls, const hostkit::PlayEnvironment& environment,
            std::string& error) override {
    pdf::PlayOptions options;
    options.fit = environment.fit;
    // "plans/site.svg" gives the document name "site".
    options.documentName = std::filesystem::path(environment.inputPath).stem().string();
    options.outputPath = environment.outputPath;
    options.pages = pages_;
    options.report = environment.verbose ? stderr : nullptr;
    // A PDF error or a lack of memory becomes a message and false, the way this interface reports
    // a failure.
    try {
      pdf::PlayPdf(*document_, calls, options);
      return true;
    } catch (const pdf::PdfError& e) {
      error = e.what();
    } catch (const std::bad_alloc&) {
      // Reported as a failed input, so that its drawing is removed.
      error = environment.inputPath + ": out of memory";
    }
    return false;
  }

 private:
  // Null until Load has converted a file; it holds the page between Load and Play.
  std::unique_ptr<pdf::PdfDocument> document_;
  std::vector<int> pages_;
};

}  // namespace

std::unique_ptr<hostkit::InputReader> CreateSvgReader() { return std::make_unique<SvgReader>(); }

}  // namespace tarvo::svg
