// The one UTF-8 codec: what counts as UTF-8, and the code units either way.
#include <gtest/gtest.h>

#include <string>

#include "plotscript/Utf8.h"

namespace tarvo::plotscript {
namespace {

struct Utf8Case {
  std::string bytes;
  bool valid;
  std::u16string units;  // of a valid case
};

class Utf8Decoding : public ::testing::TestWithParam<Utf8Case> {};

// Both views of the decoder agree: what IsUtf8 accepts decodes, and nothing else.
TEST_P(Utf8Decoding, AcceptsOnlyWellFormedUtf8) {
  const Utf8Case& c = GetParam();
  EXPECT_EQ(IsUtf8(c.bytes), c.valid);
  std::u16string units;
  EXPECT_EQ(AppendUtf8AsUtf16(c.bytes, units), c.valid);
  if (c.valid) {
    EXPECT_EQ(units, c.units);
    std::string again;
    ASSERT_TRUE(AppendUtf16AsUtf8(units, again));
    EXPECT_EQ(again, c.bytes);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, Utf8Decoding,
    ::testing::Values(Utf8Case{"", true, u""},
                      Utf8Case{"C:\\plans\\a.dwg", true, u"C:\\plans\\a.dwg"},
                      Utf8Case{"\xC2\x80\xDF\xBF", true, u"\u0080\u07FF"},
                      Utf8Case{"\xE6\x97\xA5\xE6\x9C\xAC", true, u"\u65E5\u672C"},  // 日本
                      Utf8Case{"\xEF\xBF\xBF", true, u"\uFFFF"},
                      Utf8Case{"\xF0\x9F\x98\x80", true, u"\xD83D\xDE00"},  // U+1F600
                      Utf8Case{"\xF4\x8F\xBF\xBF", true, u"\xDBFF\xDFFF"},  // U+10FFFF
                      Utf8Case{"\x93\xFA\x96\x7B", false, u""},             // 日本 in CP932
                      Utf8Case{"\xE6\x97", false, u""},                     // cut short
                      Utf8Case{"a\xF0\x9F\x98", false, u""},                // cut short
                      Utf8Case{"\xE6" "a\xA5", false, u""},                 // not a continuation
                      Utf8Case{"\xC0\xAF", false, u""},                     // overlong
                      Utf8Case{"\xC1\xBF", false, u""},                     // overlong
                      Utf8Case{"\xE0\x9F\xBF", false, u""},                 // overlong
                      Utf8Case{"\xF0\x8F\xBF\xBF", false, u""},             // overlong
                      Utf8Case{"\xED\xA0\x80", false, u""},                 // a surrogate
                      Utf8Case{"\xED\xBF\xBF", false, u""},                 // a surrogate
                      Utf8Case{"\xF4\x90\x80\x80", false, u""},             // beyond U+10FFFF
                      Utf8Case{"\xF8\x88\x80\x80\x80", false, u""},         // five bytes
                      Utf8Case{"\x80", false, u""}));                       // a lone continuation

TEST(Utf8Encoding, LoneSurrogatesHaveNoUtf8Form) {
  const std::u16string lone[] = {u"\xD800", u"a\xDC00", u"\xD83D" "x", u"\xDE00\xD83D"};
  for (const std::u16string& units : lone) {
    std::string out;
    EXPECT_FALSE(AppendUtf16AsUtf8(units, out));
  }
}

TEST(Utf8Encoding, CodePointsAtTheLengthBoundaries) {
  const struct {
    char32_t code;
    const char* bytes;
  } cases[] = {{0x7F, "\x7F"},
               {0x80, "\xC2\x80"},
               {0x7FF, "\xDF\xBF"},
               {0x800, "\xE0\xA0\x80"},
               {0xFFFF, "\xEF\xBF\xBF"},
               {0x10000, "\xF0\x90\x80\x80"},
               {0x10FFFF, "\xF4\x8F\xBF\xBF"}};
  for (const auto& c : cases) {
    std::string out;
    AppendUtf8(c.code, out);
    EXPECT_EQ(out, c.bytes) << std::hex << uint32_t(c.code);
  }
  EXPECT_EQ(CombineSurrogates(0xD83D, 0xDE00), char32_t(0x1F600));
}

}  // namespace
}  // namespace tarvo::plotscript
