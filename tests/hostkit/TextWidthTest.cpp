// Terminal columns of UTF-8 text.
#include <gtest/gtest.h>

#include "tools/hostkit/TextWidth.h"

namespace tarvo::hostkit {
namespace {

TEST(TextWidth, WideCharactersTakeTwoColumns) {
  struct Case {
    const char* text;
    int columns;
  } cases[] = {
      {"", 0},
      {"A4", 2},
      {"用紙", 4},    // CJK ideographs
      {"サイズ", 6},  // katakana
      {"Ａ４", 4},    // fullwidth forms
      {"ｻｲｽﾞ", 4},    // halfwidth katakana stay narrow
      {"B4 (JIS)", 8},
      {"e\xCC\x81", 1},                 // e and a combining acute accent
      {"\xE3\x81\x8B\xE3\x82\x99", 2},  // か with a combining voiced mark
      {"\xFF\xFE", 2},                  // bytes that are no UTF-8 count one each
      {"\xE7\x94", 2},                  // a sequence cut short
      {"\xF0\x9F\x8F\xA0", 2},          // a wide symbol beyond the basic plane
  };
  for (const Case& c : cases) EXPECT_EQ(TextColumns(c.text), c.columns) << c.text;
  EXPECT_EQ(PaddingFor("用紙", 6), 2u);
  EXPECT_EQ(PaddingFor("用紙サイズ", 6), 0u);
}

}  // namespace
}  // namespace tarvo::hostkit
