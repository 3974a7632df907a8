#pragma once
// Writes down every call it receives as the script line that makes it, with
// the syntax's writer (whose own tests build the records byte by byte), and
// answers as a test asks.
#include <string>
#include <vector>

#include "plotscript/ScriptWriter.h"

namespace tarvo::plotscript::testing {

class RecordingCalls final : public ScriptWriter {
 public:
  RecordingCalls()
      : ScriptWriter([this](std::string_view line) {
          log.emplace_back(line.substr(0, line.size() - 1));
        }) {}

  std::vector<std::string> log;
  int32_t startResult = 1;
  int32_t settingsResult = 1;
  /// The font of the last text, as the calls received it.
  FontDescription lastFont;

  int32_t ApplySettings(const SettingsChange& change, std::string& error) override {
    ScriptWriter::ApplySettings(change, error);
    if (settingsResult == 0) error = "no such paper";
    return settingsResult;
  }
  int32_t StartDocument(const std::string& documentName, const std::string& outputName) override {
    ScriptWriter::StartDocument(documentName, outputName);
    return startResult;
  }
  int32_t Text(const FontDescription& font, int32_t x, int32_t y,
               const std::u16string& text) override {
    lastFont = font;
    return ScriptWriter::Text(font, x, y, text);
  }
};

}  // namespace tarvo::plotscript::testing
