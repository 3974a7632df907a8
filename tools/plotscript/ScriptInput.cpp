// Plot scripts as an input of `tarvo plot`.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tools/hostkit/DryRunCalls.h"
#include "tools/hostkit/InputFormats.h"
#include "tools/plotscript/ScriptPlayer.h"

namespace tarvo::plotscript {
namespace {

class ScriptReader final : public hostkit::InputReader {
 public:
  bool Load(const std::string& path, const hostkit::PlayEnvironment& environment,
            std::string& error) override {
    std::error_code failed;
    if (!std::filesystem::is_regular_file(path, failed)) {
      error = path + (std::filesystem::exists(path, failed) ? ": not a file" : ": no such file");
      return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      error = path + ": cannot read the file";
      return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
      error = path + ": cannot read the file";
      return false;
    }
    path_ = path;
    script_ = std::move(text).str();
    // Played once without the driver: every line is checked before a file
    // is made.
    hostkit::DryRunCalls check(environment.papers);
    return PlayScript(script_, path_, check, error);
  }

  bool Play(hostkit::PlotCalls& calls, const hostkit::PlayEnvironment&,
            std::string& error) override {
    return PlayScript(script_, path_, calls, error);
  }

 private:
  std::string path_;
  std::string script_;
};

const hostkit::InputFormatRegistration kRegistration({
    "plot script",
    {".plot", ".txt"},
    [] { return std::unique_ptr<hostkit::InputReader>(new ScriptReader); },
});

}  // namespace
}  // namespace tarvo::plotscript
