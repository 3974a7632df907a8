// Reading code page bytes back as characters, for the trace.
#include <gtest/gtest.h>

#include "driver/CodePageDecoding.h"
#include "platform/CodePage.h"
#include "tests/driver/PlotHarness.h"

namespace tarvo::testing {
namespace {

struct Utf8Case {
  std::string bytes;
  bool valid;
};

class Utf8Check : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Check, AcceptsOnlyWellFormedUtf8) {
  EXPECT_EQ(IsUtf8(GetParam().bytes), GetParam().valid);
}

INSTANTIATE_TEST_SUITE_P(Bytes, Utf8Check,
                         ::testing::Values(Utf8Case{"", true}, Utf8Case{"C:\\plans\\a.dwg", true},
                                           Utf8Case{"\xE6\x97\xA5\xE6\x9C\xAC", true},  // 日本
                                           Utf8Case{"\xF0\x9F\x98\x80", true},          // U+1F600
                                           Utf8Case{"\x93\xFA\x96\x7B", false},  // 日本 in CP932
                                           Utf8Case{"\xE6\x97", false},          // cut short
                                           Utf8Case{"\xC0\xAF", false},          // overlong
                                           Utf8Case{"\xED\xA0\x80", false},      // a surrogate
                                           Utf8Case{"\xF4\x90\x80\x80",
                                                    false}));  // beyond U+10FFFF

TEST(AnsiToUnits, InvertsTheCodePageConversion) {
  ScopedEnvironment codePage("TARVO_CODEPAGE", "CP932");
  const std::u16string text = u"\uFF2D\uFF33 \u30B4\u30B7\u30C3\u30AF \uFF71\u2460\u9AD9 x";
  std::string bytes;
  ASSERT_TRUE(platform::WideToAnsi(text.c_str(), bytes));
  EXPECT_EQ(AnsiToUnits(bytes), text);
  EXPECT_EQ(AnsiToUnits("plain"), u"plain");
}

TEST(AnsiToUnits, FollowsTheConfiguredCodePage) {
#if defined(_WIN32)
  GTEST_SKIP() << "the code page is the system's there";
#endif
  ScopedEnvironment codePage("TARVO_CODEPAGE", "CP1252");
  EXPECT_EQ(AnsiToUnits("caf\xE9 \x80"), u"caf\u00E9 \u20AC");
}

TEST(AnsiToUnits, BytesOfNoCharacterBecomeQuestionMarks) {
#if defined(_WIN32)
  GTEST_SKIP() << "the system's table of code page 932 gives 0xFF a character (U+F8F3)";
#endif
  ScopedEnvironment codePage("TARVO_CODEPAGE", "CP932");
  EXPECT_EQ(AnsiToUnits("a\xFF"
                        "b"),
            u"a?b");
}

}  // namespace
}  // namespace tarvo::testing
