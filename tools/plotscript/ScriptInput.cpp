// Plot scripts as an input of `tarvo plot`.
#include "tools/plotscript/ScriptInput.h"

#include <string>
#include <vector>

#include "tools/hostkit/DryRunCalls.h"
#include "tools/hostkit/InputFile.h"
#include "tools/plotscript/ScriptPlayer.h"

namespace tarvo::plotscript {
namespace {

class ScriptReader final : public hostkit::InputReader {
 public:
  bool Load(const std::string& path, const hostkit::PlayEnvironment& environment,
            std::string& error) override {
    std::vector<char> bytes;
    if (!hostkit::ReadInputFile(path, bytes, error)) return false;
    path_ = path;
    script_.assign(bytes.begin(), bytes.end());
    // Played once without the driver: every line is checked before a file
    // is made.
    hostkit::DryRunCalls check(environment.papers);
    return PlayScript(script_, path_, check, error);
  }

  bool Play(PlotCalls& calls, const hostkit::PlayEnvironment&, std::string& error) override {
    return PlayScript(script_, path_, calls, error);
  }

 private:
  std::string path_;
  std::string script_;
};

}  // namespace

std::unique_ptr<hostkit::InputReader> CreateScriptReader() {
  return std::make_unique<ScriptReader>();
}

}  // namespace tarvo::plotscript
