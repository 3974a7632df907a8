// The plot-script parser on any text. It stops at the first bad line with
// "FILE:LINE: message" (one line, a line number of the script) and plays
// nothing of that line; what it did play, written back as a script in the
// documented syntax, plays again to exactly the same calls.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "host/LittleEndian.h"
#include "tools/hostkit/PlotCalls.h"
#include "tools/plotscript/ScriptPlayer.h"

namespace {

using namespace tarvo;
using hostkit::BrushDescription;
using hostkit::FontDescription;
using hostkit::PenDescription;

uint32_t Word(const unsigned char* bytes, size_t offset) {
  return LoadLE<uint32_t>(bytes + offset);
}

std::string Hex(uint32_t value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*X", digits, value);
  return text;
}

// Every byte as \xHH, so that any byte string survives.
std::string QuotedBytes(const std::string& bytes) {
  std::string out = "\"";
  for (unsigned char c : bytes) out += "\\x" + Hex(c, 2);
  return out + "\"";
}

// Every code unit as \uXXXX.
std::string QuotedUnits(const std::u16string& units) {
  std::string out = "\"";
  for (char16_t unit : units) out += "\\u" + Hex(unit, 4);
  return out + "\"";
}

// COLORREF 0xTTBBGGRR as the script writes it: TTRRGGBB.
std::string ScriptColour(uint32_t colour) {
  return Hex(colour >> 24, 2) + Hex(colour & 0xFF, 2) + Hex((colour >> 8) & 0xFF, 2) +
         Hex((colour >> 16) & 0xFF, 2);
}

std::string PointList(const DevicePoint* points, int32_t count) {
  std::string out;
  for (int32_t i = 0; i < count; ++i) {
    out += " " + std::to_string(points[i].x) + " " + std::to_string(points[i].y);
  }
  return out;
}

/// Records every call as the script line that makes it.
class ScriptWriter final : public hostkit::PlotCalls {
 public:
  int32_t ApplySettings(const hostkit::SettingsChange& change, std::string&) override {
    std::string line = "settings";
    if (change.paper) line += " paper=" + std::to_string(*change.paper);
    if (change.orientation) line += " orientation=" + std::to_string(*change.orientation);
    if (change.resolution) line += " resolution=" + std::to_string(*change.resolution);
    return Add(line);
  }
  int32_t ParentWindow(WindowHandle window) override {
    return Add("parent " + std::to_string(reinterpret_cast<uintptr_t>(window)));
  }
  int32_t DeviceCaps(int32_t index) override { return Add("caps " + std::to_string(index)); }
  int32_t StartDocument(const std::string& documentName, const std::string& outputName) override {
    return Add("start doc=" + QuotedBytes(documentName) + " output=" + QuotedBytes(outputName));
  }
  int32_t EndDocument() override { return Add("end"); }
  int32_t FillMode(int32_t mode) override { return Add("fillmode " + std::to_string(mode)); }
  int32_t SelectionBracket(int32_t open) override { return Add("bracket " + std::to_string(open)); }
  int32_t SelectPen(const PenDescription& pen) override {
    const PenDescription expected =
        PenDescription::Make(Word(pen.bytes, kPenColourOffset), Word(pen.bytes, kPenWidthOffset));
    TARVO_FUZZ_CHECK(std::memcmp(pen.bytes, expected.bytes, sizeof pen.bytes) == 0);
    return Add("pen " + ScriptColour(Word(pen.bytes, kPenColourOffset)) + " " +
               std::to_string(Word(pen.bytes, kPenWidthOffset)));
  }
  int32_t SelectBrush(const BrushDescription& brush) override {
    return Add("brush " + ScriptColour(Word(brush.bytes, kBrushColourOffset)));
  }
  int32_t Polyline(const DevicePoint* points, int32_t count) override {
    return Add("polyline" + PointList(points, count));
  }
  int32_t Polygon(const DevicePoint* points, int32_t count) override {
    return Add("polygon" + PointList(points, count));
  }
  int32_t Curve(const DevicePoint* points, int32_t count) override {
    return Add("curve" + PointList(points, count));
  }
  int32_t BeginPath() override { return Add("beginpath"); }
  int32_t EndPath() override { return Add("endpath"); }
  int32_t FillPath() override { return Add("fillpath"); }
  int32_t Text(const FontDescription& font, int32_t x, int32_t y,
               const std::u16string& text) override {
    const auto field = [&](size_t offset) {
      return std::to_string(static_cast<int32_t>(Word(font.bytes, offset)));
    };
    const char* face = reinterpret_cast<const char*>(font.bytes + kLogFontFaceNameOffset);
    const std::string faceName(face, strnlen(face, kLogFontFaceNameBytes));
    TARVO_FUZZ_CHECK(Word(font.bytes, kLogFontEscapementOffset) ==
                     Word(font.bytes, kLogFontOrientationOffset));
    return Add("text " + std::to_string(x) + " " + std::to_string(y) + " " +
               field(kLogFontHeightOffset) + " " + field(kLogFontWidthOffset) + " " +
               field(kLogFontOrientationOffset) + " " + QuotedBytes(faceName) + " " +
               QuotedUnits(text));
  }

  std::vector<std::string> lines;

 private:
  int32_t Add(std::string line) {
    lines.push_back(std::move(line));
    return 1;
  }
};

size_t LineCount(std::string_view text) {
  size_t count = 1;
  for (char c : text) count += c == '\n';
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view script(reinterpret_cast<const char*>(data), size);
  ScriptWriter first;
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
  ScriptWriter second;
  TARVO_FUZZ_CHECK_MSG(plotscript::PlayScript(again, "again.plot", second, error), error);
  TARVO_FUZZ_CHECK(second.lines == first.lines);
  return 0;
}
