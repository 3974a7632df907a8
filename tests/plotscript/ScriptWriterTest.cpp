// The writer of plot-script lines: each call as the line that makes it, with
// the records built here byte by byte.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "host/LittleEndian.h"
#include "plotscript/ScriptWriter.h"
#include "tools/plotscript/ScriptPlayer.h"

namespace tarvo::plotscript {
namespace {

// One row of the table that both tests walk. The name only labels failures, and line leaves out
// the final newline, which the comparison adds.
struct WrittenLine {
  const char* name;
  std::function<void(PlotCalls&)> call;
  std::string line;
};

// Width goes to offset 4 and the colour to offset 12, little-endian; the other bytes stay as
// PenDescription initialises them. Colour 0x010080FF is stored as FF 80 00 01 and written as
// 01FF8000: the top byte first, then the low three from lowest to highest.
PenDescription Pen(uint32_t colourRef, uint32_t width) {
  PenDescription pen;
  StoreLE<uint32_t>(pen.bytes + 4, width);
  StoreLE<uint32_t>(pen.bytes + 12, colourRef);
  return pen;
}

// Orientation is stored twice, at offsets 8 and 12, though the script line shows it once. The face
// starts at offset 28 and is cut at 32 bytes; one of exactly 32 fills the field with no
// terminating zero, which the 32-byte case relies on.
FontDescription Font(int32_t height, int32_t width, int32_t orientation, std::string_view face) {
  FontDescription font;
  StoreLE<int32_t>(font.bytes + 0, height);
  StoreLE<int32_t>(font.bytes + 4, width);
  StoreLE<int32_t>(font.bytes + 8, orientation);
  StoreLE<int32_t>(font.bytes + 12, orientation);
  for (size_t i = 0; i < face.size() && i < 32; ++i) font.bytes[28 + i] = face[i];
  return font;
}

// Covers zero, a negative and both ends of int32_t. The minimum is written as a subtraction
// because 2147483648 alone does not fit an int.
const DevicePoint kPoints[] = {{0, 0}, {-5, 7}, {2147483647, -2147483647 - 1}};

// Both tests write these rows with a null code page, so bytes that are not UTF-8 are expected as
// \x escapes.
std::vector<WrittenLine> Cases() {
  return {
      {"settings", [](PlotCalls& c) { std::string e; c.ApplySettings({9, 2, 2540}, e); },
       "settings paper=9 orientation=2 resolution=2540"},
      {"settings, some fields",
       [](PlotCalls& c) { std::string e; c.ApplySettings({std::nullopt, std::nullopt, 254}, e); },
       "settings resolution=254"},
      {"parent", [](PlotCalls& c) { c.ParentWindow(reinterpret_cast<WindowHandle>(0x10)); },
       "parent 16"},
      {"caps", [](PlotCalls& c) { c.DeviceCaps(111); }, "caps 111"},
      {"start", [](PlotCalls& c) { c.StartDocument("", ""); }, R"(start doc="" output="")"},
      {"start, quotes and backslashes",
       [](PlotCalls& c) { c.StartDocument(R"(C:\plans\"A".dwg)", "FILE:"); },
       R"(start doc="C:\\plans\\\"A\".dwg" output="FILE:")"},
      {"start, UTF-8 and a control character",
       [](PlotCalls& c) { c.StartDocument("\xE6\x97\xA5\t", "\x7F"); },
       "start doc=\"\xE6\x97\xA5\\u0009\" output=\"\\u007F\""},
      {"start, bytes that are not UTF-8",
       [](PlotCalls& c) { c.StartDocument("a\x93\xFA\"", "\x01\xFF"); },
       R"(start doc="a\x93\xFA\"" output="\x01\xFF")"},
      {"end", [](PlotCalls& c) { c.EndDocument(); }, "end"},
      {"fillmode", [](PlotCalls& c) { c.FillMode(2); }, "fillmode 2"},
      {"bracket", [](PlotCalls& c) { c.SelectionBracket(1); }, "bracket 1"},
      // The COLORREF keeps red in its low byte; the script writes red first.
      {"pen", [](PlotCalls& c) { c.SelectPen(Pen(0x000000FF, 250)); }, "pen FF0000 250"},
      {"pen, widest", [](PlotCalls& c) { c.SelectPen(Pen(0x00FF0000, 4294967295u)); },
       "pen 0000FF 4294967295"},
      {"pen, palette index", [](PlotCalls& c) { c.SelectPen(Pen(0x010080FF, 1)); },
       "pen 01FF8000 1"},
      {"brush",
       [](PlotCalls& c) {
         // A brush keeps its colour at offset 4, where a pen has its width.
         BrushDescription brush;
         StoreLE<uint32_t>(brush.bytes + 4, 0x0000FF00);
         c.SelectBrush(brush);
       },
       "brush 00FF00"},
      {"polyline", [](PlotCalls& c) { c.Polyline(kPoints, 3); },
       "polyline 0 0 -5 7 2147483647 -2147483648"},
      {"polyline, empty", [](PlotCalls& c) { c.Polyline(nullptr, 0); }, "polyline"},
      {"polygon", [](PlotCalls& c) { c.Polygon(kPoints, 2); }, "polygon 0 0 -5 7"},
      {"curve", [](PlotCalls& c) { c.Curve(kPoints, 1); }, "curve 0 0"},
      {"paths",
       [](PlotCalls& c) {
         // Three calls in one row, so the expected text holds inner newlines and also pins the
         // order of the lines.
         c.BeginPath();
         c.EndPath();
         c.FillPath();
       },
       "beginpath\nendpath\nfillpath"},
      {"text", [](PlotCalls& c) { c.Text(Font(-300, 0, 900, "Arial"), 10, 20, u"AB"); },
       R"(text 10 20 -300 0 900 "Arial" "AB")"},
      // Every unit survives: controls and lone surrogates as escapes, pairs as UTF-8.
      {"text, every unit",
       [](PlotCalls& c) {
         // The explicit length of 8 carries the text past its zero unit. D83D and DE00 join as
         // U+1F600 (F0 9F 98 80), which leaves the last DC00 without a partner.
         c.Text(Font(1, 2, 3, ""), 0, 0, std::u16string(u"a\0\"\\\u00E9\xD83D\xDE00\xDC00", 8));
       },
       "text 0 0 1 2 3 \"\" \"a\\u0000\\\"\\\\\xC3\xA9\xF0\x9F\x98\x80\\uDC00\""},
      {"text, face in the code page",
       [](PlotCalls& c) { c.Text(Font(1, 0, 0, "\x82\x6C\x82\x72"), 0, 0, u"x"); },
       R"(text 0 0 1 0 0 "\x82l\x82r" "x")"},  // printable ASCII as it is
      // The driver reads a face up to 31 bytes.
      {"text, face of 32 bytes",
       [](PlotCalls& c) { c.Text(Font(1, 0, 0, std::string(32, 'F')), 0, 0, u""); },
       "text 0 0 1 0 0 \"" + std::string(31, 'F') + "\" \"\""},
  };
}

// Runs the call on a fresh writer and joins whatever it passes to the sink, newlines included. The
// sink holds text by reference, so the writer must stay local to this function.
std::string Written(const std::function<void(PlotCalls&)>& call, ScriptWriter::CodePageText page) {
  std::string text;
  ScriptWriter writer([&](std::string_view line) { text += line; }, page);
  call(writer);
  return text;
}

TEST(ScriptWriterTest, EveryCallIsTheLineThatMakesIt) {
  for (const WrittenLine& c : Cases()) {
    EXPECT_EQ(Written(c.call, nullptr), c.line + "\n") << c.name;
  }
}

// Goes from calls to script, through PlayScript into a second writer, and compares the two
// scripts. Record bytes that no line shows are therefore not compared.
TEST(ScriptWriterTest, ItsLinesPlayBackAsTheSameCalls) {
  for (const WrittenLine& c : Cases()) {
    const std::string script = Written(c.call, nullptr);
    std::string again;
    ScriptWriter writer([&](std::string_view line) { again += line; });
    std::string error;
    // ASSERT ends the whole test at the first script that does not play, while a mere difference
    // in text lets the remaining rows run.
    ASSERT_TRUE(PlayScript(script, "w.plot", writer, error)) << c.name << ": " << error;
    EXPECT_EQ(again, script) << c.name;
  }
}

TEST(ScriptWriterTest, CodePageBytesAreShownAsTheirCharacters) {
  // Knows a single byte pair and answers "?" to everything else. The output name "plain" coming
  // through unchanged thus shows that document text which is already UTF-8 is not replaced by the
  // page's answer.
  const auto codePage = [](std::string_view bytes) {
    return bytes == "\x93\xFA" ? std::u16string(u"\u65E5") : std::u16string(u"?");
  };
  EXPECT_EQ(Written([](PlotCalls& c) { c.StartDocument("\x93\xFA", "plain"); }, codePage),
            "start doc=\"\xE6\x97\xA5\" output=\"plain\"\n");
  // A face is always in the code page, UTF-8 or not.
  EXPECT_EQ(Written([](PlotCalls& c) { c.Text(Font(1, 0, 0, "\x93\xFA"), 0, 0, u"x"); }, codePage),
            "text 0 0 1 0 0 \"\xE6\x97\xA5\" \"x\"\n");
}

}  // namespace
}  // namespace tarvo::plotscript
