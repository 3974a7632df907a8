// The trace of TARVO_TRACE: every call in plot-script syntax, and a replay
// of it that writes the same drawing byte for byte.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/CodePage.h"
#include "tests/driver/PlotHarness.h"

namespace tarvo::testing {
namespace {

// getline drops the line feed, and a final line feed adds no empty line, so the count equals the
// number of traced lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

/// Words of a plot-script line; quoted strings keep their quotes off and
/// their escapes (\" \\ \uXXXX) resolved into UTF-8.
std::vector<std::string> Words(const std::string& line) {
  // Quotes may open in the middle of a word: doc="a b" becomes the single word doc=a b. Blanks
  // separate words only outside quotes.
  std::vector<std::string> words;
  size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ') {
      ++i;
      continue;
    }
    std::string word;
    bool quoted = false;
    while (i < line.size() && (quoted || line[i] != ' ')) {
      const char c = line[i++];
      if (c == '"') {
        quoted = !quoted;
      } else if (c == '\\' && quoted && line[i] == 'u') {
        // Here i stands on the "u". The four hex digits after it give the code unit, and advancing
        // by 5 passes the "u" and the digits.
        const unsigned unit = std::stoul(line.substr(i + 1, 4), nullptr, 16);
        i += 5;
        word.push_back(static_cast<char>(unit));  // the tests escape only ASCII controls
      } else if (c == '\\' && quoted) {
        // The character after the backslash is taken as it is, so an escaped quote does not end
        // the quoted part.
        word.push_back(line[i++]);
      } else {
        word.push_back(c);
      }
    }
    // Also stores the empty word that "" yields. A text line with an empty face therefore still
    // has its text at index 7.
    words.push_back(word);
  }
  return words;
}

// Decodes well-formed UTF-8; the input is not validated. The first byte gives the length and the
// top bits, and each following byte adds six: E6 97 A5 gives 6, then 0x197, then 0x65E5.
std::u16string Utf16(const std::string& utf8) {
  std::u16string out;
  for (size_t i = 0; i < utf8.size();) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    uint32_t code;
    int extra;
    if (c < 0x80) {
      code = c, extra = 0;
    } else if (c < 0xE0) {
      code = c & 0x1F, extra = 1;
    } else if (c < 0xF0) {
      code = c & 0x0F, extra = 2;
    } else {
      code = c & 0x07, extra = 3;
    }
    for (int k = 1; k <= extra; ++k) code = (code << 6) | (utf8[i + k] & 0x3F);
    i += 1 + extra;
    // Codes beyond 16 bits become a surrogate pair. For U+1F600 the rest is 0xF600: its upper bits
    // give 0xD83D and its lower ten bits 0xDE00.
    if (code >= 0x10000) {
      out.push_back(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(code));
    }
  }
  return out;
}

// Cuts off as many characters as the key has without comparing them, so the caller must pick the
// right word by its position.
std::string After(const std::string& word, const char* key) {
  return word.substr(std::strlen(key));
}

std::vector<DevicePoint> PointsOf(const std::vector<std::string>& words) {
  std::vector<DevicePoint> points;
  // Starts at 1 because word 0 is the operation. A line with nothing behind it, such as a bare
  // "curve", gives an empty list.
  for (size_t i = 1; i + 1 < words.size(); i += 2) {
    points.push_back({std::stoi(words[i]), std::stoi(words[i + 1])});
  }
  return points;
}

// The trace writes red first, while Rgb takes the three parts separately. "123456" becomes
// Rgb(0x12, 0x34, 0x56), and "01010203" keeps its top byte 01 above Rgb(1, 2, 3).
uint32_t ColourOf(const std::string& hex) {
  const uint32_t value = std::stoul(hex, nullptr, 16);
  const uint32_t rgb = value & 0xFFFFFF;
  return (value & 0xFF000000) | Rgb(rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

/// Plays a trace into a session, output redirected to `output`.
void Replay(const std::string& trace, PlotSession& session, const std::string& output) {
  // Runs the lines in order, as settings, pen and brush act on the calls after them. An ASSERT or
  // FAIL in here leaves Replay alone; the calling test goes on to its own checks.
  for (const std::string& line : Lines(trace)) {
    const std::vector<std::string> w = Words(line);
    ASSERT_FALSE(w.empty());
    const std::string& op = w[0];
    if (op == "settings") {
      // Changes the settings in place and makes no driver call; the next replayed call meets them,
      // as it did in the traced run.
      DriverSettings& settings = session.driver->settings;
      settings.head.dmPaperSize = static_cast<int16_t>(std::stoi(After(w[1], "paper=")));
      settings.head.dmOrientation = static_cast<int16_t>(std::stoi(After(w[2], "orientation=")));
      settings.resolution = std::stoi(After(w[3], "resolution="));
    } else if (op == "parent") {
      session.Parent(reinterpret_cast<WindowHandle>(std::stoull(w[1])));
    } else if (op == "caps") {
      session.Caps(std::stoi(w[1]));
    } else if (op == "start") {
      // Takes the document name from the trace but not the output name in w[2], so the replay
      // cannot write over the original drawing.
      session.Start(After(w[1], "doc=").c_str(), output.c_str());
    } else if (op == "fillmode") {
      session.FillMode(std::stoi(w[1]));
    } else if (op == "bracket") {
      session.Bracket(std::stoi(w[1]));
    } else if (op == "pen") {
      // The width is read as unsigned long because traced widths go up to 4000000000, which
      // std::stoi could not hold.
      session.Pen(ColourOf(w[1]), static_cast<uint32_t>(std::stoul(w[2])));
    } else if (op == "brush") {
      session.Brush(ColourOf(w[1]));
    } else if (op == "polyline") {
      session.Polyline(PointsOf(w));
    } else if (op == "polygon") {
      session.Polygon(PointsOf(w));
    } else if (op == "curve") {
      session.Curve(PointsOf(w));
    } else if (op == "beginpath") {
      session.BeginPath();
    } else if (op == "endpath") {
      session.EndPath();
    } else if (op == "fillpath") {
      session.FillPath();
    } else if (op == "text") {
      // The face is given to the driver in the code page, as a host does.
      std::string face;
      ASSERT_TRUE(platform::WideToAnsi(Utf16(w[6]).c_str(), face));
      session.Text(std::stoi(w[1]), std::stoi(w[2]), std::stoi(w[3]), std::stoi(w[4]),
                   std::stoi(w[5]), face, Utf16(w[7]));
    } else if (op == "end") {
      session.End();
    } else {
      // An unknown operation fails at once, so a new kind of trace line has to be added here
      // before a replay can pass.
      FAIL() << "unknown line: " << line;
    }
  }
}

// gtest builds a new fixture object for each test, so the trace starts out in a fresh folder and
// tests do not append to one another's file.
class TraceTest : public ::testing::Test {
 protected:
  std::string TracePath() const { return folder / "trace.txt"; }
  std::string Trace() const { return ReadFileBytes(TracePath()); }

  TempFolder folder;
};

TEST_F(TraceTest, WithoutTheVariableNothingIsTraced) {
  ScopedEnvironment trace("TARVO_TRACE", nullptr);
  PlotSession session;
  EXPECT_EQ(session.job().trace, nullptr);
}

TEST_F(TraceTest, EveryCallIsOneLineInScriptSyntax) {
  // The variable must be set before the session is built, because the trace is opened while the
  // session is being made.
  ScopedEnvironment trace("TARVO_TRACE", TracePath().c_str());
  PlotSession session;
  const std::string output = session.Path("a.jww");
  session.Caps(111);
  session.Parent(reinterpret_cast<WindowHandle>(uintptr_t{4660}));
  session.Start("C:\\plans\\site \"A\".dwg", output.c_str());
  session.FillMode(2);
  // The 7 is expected as "bracket 1": the trace writes the state as on or off, not the number
  // passed.
  session.Bracket(7);
  // This width lies above the signed 32-bit range and would come out negative if it were printed
  // as a signed number.
  session.Pen(Rgb(0x12, 0x34, 0x56), 4000000000u);
  session.Brush(Rgb(255, 0, 0));
  session.Bracket(0);
  session.Polyline({{0, 0}, {-10, 2147483647}});
  session.Polygon({{1, 2}, {3, 4}, {5, 6}});
  session.Curve({});
  session.BeginPath();
  session.EndPath();
  session.FillPath();
  const char16_t text[] = {u'A', u'"', u'\\', 0x65E5, 0xD83D, 0xDE00, 0, u'\n', 0xDC00};
  // The length 9 is passed because the zero inside the text would otherwise end it after six
  // units.
  session.Text(10, -20, -30, 0, 900, "MS Gothic", text, 9);
  session.End();
  // A settings line is written before the first call and again when the settings have changed,
  // which is why just two of them are expected.
  session.driver->settings.resolution = 254;
  session.Caps(0);

  // The trace quotes the path as script text (Windows paths hold backslashes).
  std::string quotedOutput;
  for (char c : output) {
    if (c == '\\' || c == '"') quotedOutput += '\\';
    quotedOutput += c;
  }
  const std::vector<std::string> expected = {
      "settings paper=9 orientation=1 resolution=2540",
      "caps 111",
      "parent 4660",
      "start doc=\"C:\\\\plans\\\\site \\\"A\\\".dwg\" output=\"" + quotedOutput + "\"",
      "fillmode 2",
      "bracket 1",
      "pen 123456 4000000000",
      "brush FF0000",
      "bracket 0",
      "polyline 0 0 -10 2147483647",
      "polygon 1 2 3 4 5 6",
      "curve",
      "beginpath",
      "endpath",
      "fillpath",
      "text 10 -20 -30 0 900 \"MS Gothic\" \"A\\\"\\\\\xE6\x97\xA5\xF0\x9F\x98\x80\\u0000\\u000A"
      "\\uDC00\"",
      "end",
      "settings paper=9 orientation=1 resolution=254",
      "caps 0",
  };
  // Compares the whole list, so an additional line, such as a repeated settings line, fails as
  // well.
  EXPECT_EQ(Lines(Trace()), expected);
}

TEST_F(TraceTest, NamesAndFacesInTheCodePageAreWrittenAsUtf8) {
  ScopedEnvironment codePage("TARVO_CODEPAGE", "CP932");
  ScopedEnvironment trace("TARVO_TRACE", TracePath().c_str());
  PlotSession session;
  ScriptedUi ui;                                                            // cancels
  session.Start("\x93\xFA\x96\x7B.dwg", "FILE:");                           // 日本.dwg in CP932
  // E6 97 A5 could also be read as CP932, a double-byte character and a half-width katakana. The
  // expected line shows that valid UTF-8 is recognised first and kept.
  session.Start("\xE6\x97\xA5.dwg", "FILE:");                               // already UTF-8
  session.Text(0, 0, 10, 0, 0, "\x82\x6C\x82\x72 \x96\xBE\x92\xA9", u"x");  // ＭＳ 明朝
  const std::vector<std::string> lines = Lines(Trace());
  // One settings line, two starts and the text: a start that fails because the dialog is cancelled
  // is traced like a successful one.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1], "start doc=\"\xE6\x97\xA5\xE6\x9C\xAC.dwg\" output=\"FILE:\"");
  EXPECT_EQ(lines[2], "start doc=\"\xE6\x97\xA5.dwg\" output=\"FILE:\"");
  EXPECT_EQ(lines[3],
            "text 0 0 10 0 0 \"\xEF\xBC\xAD\xEF\xBC\xB3 \xE6\x98\x8E\xE6\x9C\x9D\" \"x\"");
}

TEST_F(TraceTest, APaletteIndexColourKeepsItsTopByte) {
  ScopedEnvironment trace("TARVO_TRACE", TracePath().c_str());
  PlotSession session;
  // A colour with a non-zero top byte is written with eight digits, in contrast to the six of a
  // plain colour.
  session.Pen(0x01000000u | Rgb(1, 2, 3), 5);
  EXPECT_EQ(Lines(Trace()).back(), "pen 01010203 5");
}

TEST_F(TraceTest, AppendsToAnExistingTrace) {
  { std::ofstream(TracePath(), std::ios::binary) << "# earlier run\n"; }
  ScopedEnvironment trace("TARVO_TRACE", TracePath().c_str());
  PlotSession session;
  session.Caps(0);
  EXPECT_EQ(Lines(Trace()),
            (std::vector<std::string>{"# earlier run",
                                      "settings paper=9 orientation=1 resolution=2540", "caps 0"}));
}

TEST_F(TraceTest, AnUnopenableTraceIsReportedAndPlottingGoesOn) {
  const std::string path = folder / "no/such/folder/trace.txt";
  ScopedEnvironment trace("TARVO_TRACE", path.c_str());
  ::testing::internal::CaptureStderr();
  PlotSession session;
  // The capture encloses nothing but the building of the session, so the message must come from
  // opening the trace and not from a later call.
  const std::string message = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(session.job().trace, nullptr);
  EXPECT_NE(message.find(path), std::string::npos) << message;
  EXPECT_EQ(session.StartInFolder("a.jww"), 1);
  EXPECT_EQ(session.End(), 1);
}

// A drawing with every kind of call, under settings other than the
// defaults, is replayed from its trace into the same bytes.
TEST_F(TraceTest, ReplayWritesTheSameDrawing) {
  // Both sessions get this same list. The margins and sizes are not part of the trace, so a replay
  // on other papers could place things differently.
  const std::vector<PaperSize> papers = {Paper(9, "A4", 2100, 2970, 50, 60, 70, 80),
                                         Paper(8, "A3", 2970, 4200, 10, 10, 10, 10)};
  std::string original;
  {
    // The inner block ends the session and takes the variable back. The replay session below is
    // then not traced into the file it is replaying.
    ScopedEnvironment trace("TARVO_TRACE", TracePath().c_str());
    PlotSession session(papers);
    session.driver->settings.head.dmPaperSize = 8;
    session.driver->settings.head.dmOrientation = 2;
    session.driver->settings.resolution = 254;
    const std::string output = session.Path("original.jww");
    session.Caps(8);
    ASSERT_EQ(session.Start("plan", output.c_str()), 1);
    session.Pen(Rgb(0, 0, 255), 3);
    session.Polyline({{0, 0}, {100, 50}, {100, 50}, {300, 400}});
    session.Bracket(1);
    session.Brush(Rgb(10, 200, 30));
    session.Pen(Rgb(200, 100, 0), 90);
    session.Bracket(0);
    session.Polygon({{10, 10}, {60, 10}, {60, 60}});
    session.Polygon({{10, 10}, {60, 10}, {60, 60}, {10, 60}});
    session.BeginPath();
    session.Polyline({{0, 0}, {0, 0}});
    session.Polygon({{0, 0}, {100, 0}, {100, 50}, {0, 50}});
    session.EndPath();
    session.FillPath();
    session.Text(500, 600, 35, 0, 900, "\x82\x6C\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4E",
                 u"\u65E5\u672C \"x\"");  // the face ＭＳ ゴシック in CP932
    // The length 3 keeps the zero and the "b" behind it. In the trace the zero is an escape, which
    // Words turns back into a byte.
    session.Text(500, 600, -35, 12, 450, "", std::u16string(u"a\0b", 3));
    // The replay must apply this at the same point: the last polyline is drawn at 2540 units an
    // inch, and the calls before it at 254.
    session.driver->settings.resolution = 2540;  // changed in the middle of the document
    session.Polyline({{5, 5}, {6, 6}});
    ASSERT_EQ(session.End(), 1);
    // Read inside the block, since the file lies in the folder of the session that is about to
    // end.
    original = ReadFileBytes(output);
  }
  PlotSession replay(papers);
  const std::string output = replay.Path("replayed.jww");
  Replay(Trace(), replay, output);
  // Two unreadable files could compare as equal, so the original must be shown to have content.
  EXPECT_FALSE(original.empty());
  EXPECT_EQ(ReadFileBytes(output), original);
}

}  // namespace
}  // namespace tarvo::testing
