#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/CodePage.h"

namespace tarvo::platform {
namespace {

TEST(CodePage, ConvertsToShiftJisByDefaultAndMarksUnmappable) {
  unsetenv("TARVO_CODEPAGE");
  struct Case {
    std::u16string text;
    std::string expected;
  } cases[] = {
      {u"abc", "abc"},
      {u"", ""},
      {u"\u56f3\u9762", "\x90\x7d\x96\xca"},  // 図面 in CP932
      {u"a\u20acb", "a?b"},                    // the euro sign is not in CP932
      {u"x\U0001F600y", "x?y"},                // one '?' for a surrogate pair
  };
  for (const Case& c : cases) {
    std::string out;
    ASSERT_TRUE(WideToAnsi(c.text.c_str(), out));
    EXPECT_EQ(out, c.expected);
  }
}

TEST(CodePage, FollowsTheConfiguredCodePage) {
  setenv("TARVO_CODEPAGE", "UTF-8", 1);
  std::string out;
  ASSERT_TRUE(WideToAnsi(u"\u56f3", out));
  EXPECT_EQ(out, "\xe5\x9b\xb3");
  // A code page that does not keep ASCII as it is must still convert ASCII.
  setenv("TARVO_CODEPAGE", "IBM037", 1);
  ASSERT_TRUE(WideToAnsi(u"AB", out));
  EXPECT_EQ(out, "\xC1\xC2");
  setenv("TARVO_CODEPAGE", "NO-SUCH-CODEPAGE", 1);
  EXPECT_FALSE(WideToAnsi(u"a", out));
  unsetenv("TARVO_CODEPAGE");
}

}  // namespace
}  // namespace tarvo::platform
