// The plot-script parser on any text. It stops at the first bad line with
// "FILE:LINE: message" (one line, a line number of the script) and plays
// nothing of that line; what it did play, written back as a script by the
// syntax's writer, plays again to exactly the same calls.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "host/HostRecords.h"
#include "plotscript/ScriptWriter.h"
#include "tools/plotscript/ScriptPlayer.h"

namespace {

using namespace tarvo;

/// Writes down every call as the script line that makes it, and checks that
/// the records hold nothing but what the line can say.
class CheckingWriter final : public plotscript::ScriptWriter {
 public:
  CheckingWriter()
      : ScriptWriter([this](std::string_view line) {
          lines.emplace_back(line.substr(0, line.size() - 1));
        }) {}

  int32_t SelectPen(const PenDescription& pen) override {
    const PenDescription expected = PenDescription::Make(
        ReadUint32At(pen.bytes, kPenColourOffset), ReadUint32At(pen.bytes, kPenWidthOffset));
    TARVO_FUZZ_CHECK(std::memcmp(pen.bytes, expected.bytes, sizeof pen.bytes) == 0);
    return ScriptWriter::SelectPen(pen);
  }
  int32_t Text(const FontDescription& font, int32_t x, int32_t y,
               const std::u16string& text) override {
    TARVO_FUZZ_CHECK(ReadUint32At(font.bytes, kLogFontEscapementOffset) ==
                     ReadUint32At(font.bytes, kLogFontOrientationOffset));
    return ScriptWriter::Text(font, x, y, text);
  }

  std::vector<std::string> lines;
};

size_t LineCount(std::string_view text) {
  size_t count = 1;
  for (char c : text) count += c == '\n';
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view script(reinterpret_cast<const char*>(data), size);
  CheckingWriter first;
  std::string error;
  const bool ok = plotscript::PlayScript(script, "fuzz.plot", first, error);
  if (ok) {
    TARVO_FUZZ_CHECK(error.empty());
  } else {
    const std::string prefix = "fuzz.plot:";
    TARVO_FUZZ_CHECK_MSG(error.compare(0, prefix.size(), prefix) == 0, error);
    TARVO_FUZZ_CHECK_MSG(error.find('\n') == std::string::npos, error);
    const size_t line = std::strtoul(error.c_str() + prefix.size(), nullptr, 10);
    TARVO_FUZZ_CHECK_MSG(line >= 1 && line <= LineCount(script), error);
  }

  std::string again;
  for (const std::string& line : first.lines) again += line + "\n";
  CheckingWriter second;
  TARVO_FUZZ_CHECK_MSG(plotscript::PlayScript(again, "again.plot", second, error), error);
  TARVO_FUZZ_CHECK(second.lines == first.lines);
  return 0;
}
