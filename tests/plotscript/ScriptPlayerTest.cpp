/*
 * Plays scripts into RecordingCalls, which writes each call back as a script line, and compares
 * that log with the lines expected. Good scripts show how spellings are read, since the log has
 * one fixed form for each call. Bad ones must stop with the file, the line number and the reason,
 * with the calls before them already made. Further tests cover the release of text already read,
 * bytes in the code page, and calls that the receiver refuses.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>

#include "tests/plotscript/RecordingCalls.h"
#include "tools/plotscript/ScriptPlayer.h"

namespace tarvo::plotscript {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testing::RecordingCalls;

// The script may hold several lines; calls lists what the recorder logs for all of them, in order.
struct GoodLine {
  const char* line;
  std::vector<std::string> calls;
};

class ScriptLineTest : public ::testing::TestWithParam<GoodLine> {};

TEST_P(ScriptLineTest, MapsToOneCall) {
  RecordingCalls calls;
  std::string error;
  ASSERT_TRUE(PlayScript(GetParam().line, "f.plot", calls, error)) << error;
  EXPECT_THAT(calls.log, ElementsAreArray(GetParam().calls));
}

// The longest face name accepted: it fills the field and leaves no room for a closing zero.
const std::string kFace32(32, 'F');

INSTANTIATE_TEST_SUITE_P(
    Calls, ScriptLineTest,
    ::testing::Values(
        // Colours are written red first; the COLORREF holds red in its low byte.
        GoodLine{"pen FF0000 250", {"pen FF0000 250"}},
        GoodLine{"pen 0000ff 4294967295", {"pen 0000FF 4294967295"}},
        GoodLine{"pen 01FF8000 1", {"pen 01FF8000 1"}},
        GoodLine{"brush 00FF00", {"brush 00FF00"}},
        GoodLine{"polyline 0 0 -5 7 2147483647 -2147483648",
                 {"polyline 0 0 -5 7 2147483647 -2147483648"}},
        GoodLine{"polyline\t+3  -0", {"polyline 3 0"}},
        GoodLine{"polygon 007 -0012 5 6#seven", {"polygon 7 -12 5 6"}},
        GoodLine{"polyline 00000000000000000001 -000000000002147483648 1000000000 -999999999",
                 {"polyline 1 -2147483648 1000000000 -999999999"}},
        GoodLine{"polyline", {"polyline"}},
        GoodLine{"polygon 1 2 3 4 5 6", {"polygon 1 2 3 4 5 6"}},
        GoodLine{"curve 1 2", {"curve 1 2"}},
        GoodLine{"settings resolution=254", {"settings resolution=254"}},
        GoodLine{"settings orientation=2 paper=8", {"settings paper=8 orientation=2"}},
        GoodLine{"settings paper=9 orientation=1 resolution=25400",
                 {"settings paper=9 orientation=1 resolution=25400"}},
        GoodLine{"start", {R"(start doc="" output="")"}},
        GoodLine{R"(start output="FILE:" doc="plan \"A\"")",
                 {R"(start doc="plan \"A\"" output="FILE:")"}},
        GoodLine{R"(start doc="C:\\plans\\site.dwg")", {R"(start doc="C:\\plans\\site.dwg" output="")"}},
        GoodLine{"start doc=\"\xC3\xA9\\u00e9\"", {"start doc=\"\xC3\xA9\xC3\xA9\" output=\"\""}},
        GoodLine{R"(text 10 20 -300 0 900 "Arial" "AB")",
                 {R"(text 10 20 -300 0 900 "Arial" "AB")"}},
        GoodLine{"text 0 0 1 2 3 \"\" \"\xC3\xA9\xF0\x9F\x98\x80\"",
                 {"text 0 0 1 2 3 \"\" \"\xC3\xA9\xF0\x9F\x98\x80\""}},
        GoodLine{R"(text 0 0 1 0 0 "A" "a\u0000b\ud800")",
                 {R"(text 0 0 1 0 0 "A" "a\u0000b\uD800")"}},
        GoodLine{R"(text 0 0 1 0 0 "A" "")", {R"(text 0 0 1 0 0 "A" "")"}},
        GoodLine{"parent 0x10", {"parent 16"}}, GoodLine{"parent 42", {"parent 42"}},
        GoodLine{"caps 111", {"caps 111"}}, GoodLine{"fillmode 2", {"fillmode 2"}},
        GoodLine{"bracket 1", {"bracket 1"}},
        GoodLine{"beginpath\nendpath\nfillpath\nend", {"beginpath", "endpath", "fillpath", "end"}},
        GoodLine{"  # a comment\n\n\tpen FF0000 1 # red\r\nend\r\n",
                 {"pen FF0000 1", "end"}},
        GoodLine{"\xEF\xBB\xBF"
                 "end",
                 {"end"}}));

// Coordinates of every length, sign and padding of zeros, at every distance
// from the line's end, with blanks, tabs and a comment after them: each is
// read as its decimal value.
TEST(ScriptPlayerTest, CoordinatesOfEveryLengthReadAsTheirValue) {
  // The fixed seed makes every run try the same 200 lines, so a failure can be repeated.
  std::mt19937_64 random(12);
  for (int round = 0; round < 200; ++round) {
    std::string line = "polyline";
    std::string expected = "polyline";
    // Even, because points come in pairs: from 0 to 22 numbers. With 0 the line is the bare
    // keyword, which is also valid.
    const int count = 2 * static_cast<int>(random() % 12);
    for (int i = 0; i < count; ++i) {
      const int digits = 1 + static_cast<int>(random() % 10);
      int64_t value = 0;
      for (int d = 0; d < digits; ++d) value = value * 10 + static_cast<int64_t>(random() % 10);
      // Ten digits can exceed the range of a coordinate, so such a value is folded back:
      // 9999999999 becomes 1410065411. Values of ten digits therefore still occur.
      if (value > INT32_MAX) value %= INT32_MAX;
      const bool negative = random() % 2 == 0;
      line += random() % 4 == 0 ? "\t" : " ";
      if (random() % 3 == 0) line += " ";
      line += negative ? "-" : "";
      // Up to three extra zeros go between the sign and the digits; they must not change the
      // value.
      line += std::string(random() % 5 == 0 ? random() % 4 : 0, '0');
      line += std::to_string(value);
      // A zero written as -0 is expected as plain 0, because negating the integer 0 leaves 0.
      expected += " " + std::to_string(negative ? -value : value);
    }
    // Some lines end in a comment or a blank, the others right after the last digit, so the last
    // number is also read at the very end of the text.
    if (random() % 3 == 0) line += random() % 2 == 0 ? "#c" : " ";
    RecordingCalls calls;
    std::string error;
    ASSERT_TRUE(PlayScript(line, "f.plot", calls, error)) << line << ": " << error;
    EXPECT_THAT(calls.log, ElementsAre(expected)) << line;
  }
}

// The text read before a long line's call may be let go: the calls and the
// lines after it come as they would without, the line's text is not read
// again once its points are in, and short lines never let go.
TEST(ScriptPlayerTest, TextReadBeforeALongLineMayBeLetGo) {
  std::string script = "polygon 1 2 3 4 5 6\npolygon";
  std::string expected = "polygon";
  // Adds the points 0 0, 1 -7, 2 -14 and so on until the script is more than 100 bytes past 1 MiB,
  // long enough for its text to be let go.
  for (int i = 0; script.size() < (1 << 20) + 100; ++i) {
    script += " " + std::to_string(i) + " " + std::to_string(-7 * i);
    expected += " " + std::to_string(i) + " " + std::to_string(-7 * i);
  }
  script += "\r\npen FF0000 1\n\nfrobnicate\nend\n";
  std::string moved;
  int releases = 0;
  RecordingCalls calls;
  std::string error;
  // The callback receives the text not yet read and returns where it now lives. The copy is made
  // before the old text is overwritten, and moved is declared outside because the player goes on
  // reading from it after the callback returns. A player that still used the old text would find
  // only nines.
  const bool played = PlayScript(script, "f.plot", calls, error, [&](std::string_view rest) {
    ++releases;
    moved.assign(rest);
    std::fill(script.begin(), script.end(), '9');  // as if the old text were freed
    return std::string_view(moved);
  });
  EXPECT_FALSE(played);
  EXPECT_EQ(error, "f.plot:5: unknown call 'frobnicate'");
  // One release for the long polygon; the short lines before and after it cause none.
  EXPECT_EQ(releases, 1);
  EXPECT_THAT(calls.log, ElementsAre("polygon 1 2 3 4 5 6", expected, "pen FF0000 1"));
}

TEST(ScriptPlayerTest, ByteStringsTakeCodePageBytesAsTheyAre) {
  RecordingCalls calls;
  std::string error;
  // The face in UTF-8 is converted to the code page (CP932 by default); in
  // \xHH escapes it is taken as it stands: both give the same bytes.
  ASSERT_TRUE(
      PlayScript("text 0 0 1 0 0 \"\xEF\xBC\xAD\xEF\xBC\xB3\" \"x\"\n"
                 "text 0 0 1 0 0 \"\\x82\\x6C\\x82\\x72\" \"x\"\n"
                 "start doc=\"a\\xFFb\"\n",
                 "f.plot", calls, error))
      << error;
  ASSERT_EQ(calls.log.size(), 3u);
  // The bytes 6C and 72 are the letters l and r in ASCII, so the log shows them as such and
  // escapes only the two 82 bytes, which are not valid UTF-8 here.
  EXPECT_EQ(calls.log[0], R"(text 0 0 1 0 0 "\x82l\x82r" "x")");
  EXPECT_EQ(calls.log[1], calls.log[0]);
  // FF cannot occur in UTF-8, so the writer gives it back as an escape and the byte is not lost.
  EXPECT_EQ(calls.log[2], R"(start doc="a\xFFb" output="")");
}

TEST(ScriptPlayerTest, FaceOfThirtyTwoBytesIsPassedWhole) {
  RecordingCalls calls;
  std::string error;
  ASSERT_TRUE(PlayScript("text 0 0 1 0 0 \"" + kFace32 + "\" \"x\"", "f.plot", calls, error))
      << error;
  ASSERT_EQ(calls.log.size(), 1u);
  // The name is read with an explicit length, since a name of 32 bytes has no zero after it to
  // mark its end.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(calls.lastFont.bytes) + kLogFontFaceNameOffset,
                        kLogFontFaceNameBytes),
            kFace32);
}

// A script that must fail and the complete message it must give.
struct BadLine {
  const char* script;
  const char* error;
};

class BadScriptTest : public ::testing::TestWithParam<BadLine> {};

TEST_P(BadScriptTest, StopsWithFileAndLine) {
  RecordingCalls calls;
  std::string error;
  EXPECT_FALSE(PlayScript(GetParam().script, "dir/f.plot", calls, error));
  // The whole message is compared, and the path appears in it as it was passed in, folder
  // included.
  EXPECT_EQ(error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Errors, BadScriptTest,
    ::testing::Values(
        BadLine{"pen FF00 1", "dir/f.plot:1: expected a colour RRGGBB, found 'FF00'"},
        BadLine{"pen FF0000", "dir/f.plot:1: expected a pen width, found the end of the line"},
        BadLine{"pen FF0000 -1", "dir/f.plot:1: a pen width -1 is out of range (0 to 4294967295)"},
        BadLine{"brush GG0000", "dir/f.plot:1: expected a colour RRGGBB, found 'GG0000'"},
        BadLine{"\n\npolyline 1 2 3", "dir/f.plot:3: x without y: points come in pairs x y"},
        BadLine{"polyline 1 2147483648",
                "dir/f.plot:1: a coordinate y 2147483648 is out of range (-2147483648 to "
                "2147483647)"},
        BadLine{"polyline 1 2x", "dir/f.plot:1: expected a coordinate y, found '2x'"},
        BadLine{"polygon 9999999999 0",
                "dir/f.plot:1: a coordinate x 9999999999 is out of range (-2147483648 to "
                "2147483647)"},
        BadLine{"polygon -2147483649 0",
                "dir/f.plot:1: a coordinate x -2147483649 is out of range (-2147483648 to "
                "2147483647)"},
        BadLine{"polygon 99999999999999999999 0",
                "dir/f.plot:1: a coordinate x 99999999999999999999 is out of range "
                "(-2147483648 to 2147483647)"},
        BadLine{"polygon 1 -", "dir/f.plot:1: expected a coordinate y, found '-'"},
        BadLine{"polygon 1,2 3", "dir/f.plot:1: expected a coordinate x, found '1,2'"},
        BadLine{"frobnicate 1", "dir/f.plot:1: unknown call 'frobnicate'"},
        BadLine{"Pen FF0000 1", "dir/f.plot:1: unknown call 'Pen'"},
        BadLine{"42", "dir/f.plot:1: expected a name, found '42'"},
        BadLine{"parent 0x10000000000000000",
                "dir/f.plot:1: the window handle does not fit a pointer"},
        BadLine{"parent -1", "dir/f.plot:1: expected a window handle, found '-1'"},
        BadLine{"end now", "dir/f.plot:1: unexpected 'now' after the call"},
        BadLine{"caps", "dir/f.plot:1: expected a capability index, found the end of the line"},
        BadLine{"settings", "dir/f.plot:1: settings needs paper=N, orientation=N or resolution=N"},
        BadLine{"settings paper=9 paper=8", "dir/f.plot:1: 'paper' is given twice"},
        BadLine{"settings colour=1",
                "dir/f.plot:1: unknown setting 'colour' (paper, orientation or resolution)"},
        BadLine{"settings paper 9", "dir/f.plot:1: expected '=' after 'paper'"},
        BadLine{"start doc=\"abc", "dir/f.plot:1: the document name has no closing quote"},
        BadLine{R"(start doc="a\qb")",
                R"(dir/f.plot:1: unknown escape \q (only \", \\, \uXXXX and \xHH))"},
        BadLine{R"(text 0 0 1 0 0 "A" "\x41")",
                R"(dir/f.plot:1: unknown escape \x (only \", \\ and \uXXXX))"},
        BadLine{R"(start doc="\x4")", R"(dir/f.plot:1: \x needs two hexadecimal digits)"},
        BadLine{R"(start doc="a\u00")", R"(dir/f.plot:1: \u needs four hexadecimal digits)"},
        BadLine{R"(start doc="a\u0000")",
                "dir/f.plot:1: the document name cannot hold a zero character"},
        BadLine{R"(start output="\udc00")",
                "dir/f.plot:1: the output name cannot be converted to UTF-8"},
        BadLine{R"(start file="x")", "dir/f.plot:1: unknown start field 'file' (doc or output)"},
        BadLine{R"(text 1 2 3 4 5 "Arial")",
                "dir/f.plot:1: expected the text in double quotes, found the end of the line"},
        BadLine{"text 1 2 3 4 5 \"Arial\" \"\xFF\"", "dir/f.plot:1: the text is not valid UTF-8"},
        BadLine{"text 1 2 3 4 5 \"Arial\" \"\xC0\xAF\"",
                "dir/f.plot:1: the text is not valid UTF-8"},
        BadLine{"text 1 2 3 4 5 \"FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF\" \"x\"",
                "dir/f.plot:1: the face name is longer than 32 bytes"},
        BadLine{R"(text 1 2 3 4 5 "A"x "y")",
                "dir/f.plot:1: expected the face name, found '\"A\"x'"}));

TEST(ScriptPlayerTest, StopsAtTheBadLineAfterPlayingTheLinesBefore) {
  RecordingCalls calls;
  std::string error;
  EXPECT_FALSE(PlayScript("start\npolyline 0 0 1 1\nbogus\nend\n", "f.plot", calls, error));
  EXPECT_EQ(error, "f.plot:3: unknown call 'bogus'");
  // The script is played as it is read, not checked in advance, so the two calls before the bad
  // line have been made. The missing "end" shows that nothing after it was played.
  EXPECT_THAT(calls.log, ElementsAre(R"(start doc="" output="")", "polyline 0 0 1 1"));
}

TEST(ScriptPlayerTest, RefusedSettingsStopWithTheReason) {
  RecordingCalls calls;
  // Makes the recorder refuse the settings and supply "no such paper", which the player puts after
  // its own "settings refused: ".
  calls.settingsResult = 0;
  std::string error;
  EXPECT_FALSE(PlayScript("settings paper=77\nend\n", "f.plot", calls, error));
  EXPECT_EQ(error, "f.plot:1: settings refused: no such paper");
  // The recorder logs a call before it answers, so the refused settings line is the one entry and
  // "end" was not reached.
  EXPECT_EQ(calls.log.size(), 1u);
}

TEST(ScriptPlayerTest, FailedStartDocumentStops) {
  RecordingCalls calls;
  // A result of 0 from StartDocument means failure. Unlike settings, this call has no error text
  // to pass on, so the message is fixed.
  calls.startResult = 0;
  std::string error;
  EXPECT_FALSE(PlayScript("# first\nstart doc=\"a\"\nend\n", "f.plot", calls, error));
  EXPECT_EQ(error, "f.plot:2: start-document failed");
  EXPECT_EQ(calls.log.size(), 1u) << "nothing after the failed start is played";
}

}  // namespace
}  // namespace tarvo::plotscript
