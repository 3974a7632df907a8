// Enhanced metafiles as an input of `tarvo plot`.
#include "tools/emf/EmfInput.h"

#include <filesystem>
#include <memory>
#include <optional>

#include "tools/emf/EmfFile.h"
#include "tools/emf/EmfReplay.h"

namespace tarvo::emf {
namespace {

// Translates the EmfError exceptions of reading and playing into the bool and error text that
// InputReader returns. Load must have succeeded before Play, which dereferences file_ without
// testing it.
class EmfReader final : public hostkit::InputReader {
 public:
  bool Load(const std::string& path, const hostkit::PlayEnvironment&, std::string& error) override {
    // Every record is checked here, before a file is made.
    try {
      file_.emplace(ReadEmfFile(path));
      return true;
    } catch (const EmfError& e) {
      // The text already names the file and, where there is one, the record.
      error = e.what();
      return false;
    }
  }

  bool Play(PlotCalls& calls, const hostkit::PlayEnvironment& environment,
            std::string& error) override {
    ReplayOptions options;
    options.fit = environment.fit;
    // The document is named after the input without folder or extension: "plans/site.emf" gives
    // "site".
    options.documentName = std::filesystem::path(environment.inputPath).stem().string();
    options.outputName = environment.outputPath;
    try {
      PlayEmf(*file_, calls, options);
      return true;
    } catch (const EmfError& e) {
      error = e.what();
      return false;
    }
  }

 private:
  // Optional because EmfFile has no empty state: it exists only once its bytes have passed the
  // checks.
  std::optional<EmfFile> file_;
};

}  // namespace

std::unique_ptr<hostkit::InputReader> CreateEmfReader() { return std::make_unique<EmfReader>(); }

}  // namespace tarvo::emf
