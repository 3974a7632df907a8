// Reading code page bytes back as characters, for the trace.
#include <gtest/gtest.h>

#include "driver/CodePageDecoding.h"
#include "platform/CodePage.h"
#include "tests/driver/PlotHarness.h"

namespace tarvo::testing {
namespace {

TEST(AnsiToUnits, InvertsTheCodePageConversion) {
  ScopedEnvironment codePage("TARVO_CODEPAGE", "CP932");
  // Full-width letters, katakana, a half-width katakana, a circled digit and a kanji stand side by
  // side, so one-byte and two-byte characters alternate within one string.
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
  // CP1252 gives each of these bytes a character of its own: 0xE9 is é and 0x80 the euro sign.
  // CP932 would not read them so.
  EXPECT_EQ(AnsiToUnits("caf\xE9 \x80"), u"caf\u00E9 \u20AC");
}

TEST(AnsiToUnits, BytesOfNoCharacterBecomeQuestionMarks) {
#if defined(_WIN32)
  GTEST_SKIP() << "the system's table of code page 932 gives 0xFF a character (U+F8F3)";
#endif
  ScopedEnvironment codePage("TARVO_CODEPAGE", "CP932");
  // The literal is split because a hex escape takes in every hex digit that follows: unsplit, the
  // b would join \xFF.
  EXPECT_EQ(AnsiToUnits("a\xFF"
                        "b"),
            u"a?b");
}

}  // namespace
}  // namespace tarvo::testing
