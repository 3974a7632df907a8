// Plot scripts as an input of `tarvo plot`.
#include "tools/plotscript/ScriptInput.h"

#include <new>
#include <string>
#include <string_view>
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
    if (!hostkit::ReadInputFile(path, script_, error)) return false;
    path_ = path;
    // Played once without the driver: every line is checked before a file
    // is made.
    hostkit::DryRunCalls check(environment.papers);
    return PlayScript(Text(), path_, check, error);
  }

  bool Play(PlotCalls& calls, const hostkit::PlayEnvironment&, std::string& error) override {
    // Checked whole before: while the driver fills a long line's points,
    // the text read so far need not stay in memory beside them.
    return PlayScript(Text(), path_, calls, error,
                      [this](std::string_view rest) { return KeepOnly(rest); });
  }

 private:
  // The text after the read part, in a block of its own, once the read part
  // is the larger (so that no byte is copied more often than the text
  // halves); the old block goes. Out of memory, the text stays as it is.
  std::string_view KeepOnly(std::string_view rest) {
    if (rest.size() >= script_.size() - rest.size()) return rest;
    try {
      std::vector<char> kept(rest.begin(), rest.end());
      script_.swap(kept);
    } catch (const std::bad_alloc&) {
      return rest;
    }
    return Text();
  }

  // The file's bytes as read: the script is played from them, not a copy.
  std::string_view Text() const { return {script_.data(), script_.size()}; }

  std::string path_;
  std::vector<char> script_;
};

}  // namespace

std::unique_ptr<hostkit::InputReader> CreateScriptReader() {
  return std::make_unique<ScriptReader>();
}

}  // namespace tarvo::plotscript
