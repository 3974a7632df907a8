/*
 * Checks Cp932ToUtf8 against short byte strings with known UTF-8, undecodable bytes becoming
 * U+FFFD, then against one long text.
 */
#include <gtest/gtest.h>

#include "tools/jwwview/TextEncoding.h"

namespace tarvo::jwwview {
namespace {

TEST(Cp932ToUtf8, ConvertsAndReplacesWhatIsNotCp932) {
  struct Case {
    const char* name;
    std::string cp932;
    std::string utf8;
  };
  const Case cases[] = {
      {"ascii", "abc 123", "abc 123"},
      {"hiragana", "\x82\xa0\x82\xa2", "\xe3\x81\x82\xe3\x81\x84"},  // あい
      {"half-width katakana", "\xb1", "\xef\xbd\xb1"},               // ｱ
      {"ideographic space", "\x81\x40", "\xe3\x80\x80"},             // U+3000
      {"lead byte at the end", "a\x82", "a\xef\xbf\xbd"},            // U+FFFD
      {"undefined byte keeps the rest",
       "\xff"
       "b\x82\xa0",
       "\xef\xbf\xbd"
       "b\xe3\x81\x82"},
      {"empty", "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Cp932ToUtf8(c.cp932), c.utf8) << c.name;
}

TEST(Cp932ToUtf8, LongTextsCrossTheConversionBuffer) {
  std::string cp932, utf8;
  // Each round adds three bytes, 3000 in all, so the two-byte character shifts against
  // power-of-two boundaries: a cut after 256 bytes (85 * 3 + 1) would fall between \x82 and \xa0.
  for (int k = 0; k < 1000; ++k) {
    cp932 += "\x82\xa0x";
    utf8 += "\xe3\x81\x82x";
  }
  EXPECT_EQ(Cp932ToUtf8(cp932), utf8);
}

}  // namespace
}  // namespace tarvo::jwwview
