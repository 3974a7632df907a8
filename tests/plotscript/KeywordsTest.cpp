/*
 * Checks the keyword table in both directions: each call's keyword is unique and leads back to
 * that call, and words that merely resemble a keyword name none.
 */
#include <gtest/gtest.h>

#include <set>

#include "plotscript/Keywords.h"

namespace tarvo::plotscript {
namespace {

TEST(KeywordsTest, EachCallHasOneKeywordThatNamesItAgain) {
  std::set<std::string_view> seen;
  for (size_t i = 0; i < kCallKeywords.size(); ++i) {
    // Relies on the values of Call running from 0 without gaps, one for each table entry.
    const Call call = static_cast<Call>(i);
    EXPECT_TRUE(seen.insert(KeywordOf(call)).second) << KeywordOf(call);
    EXPECT_EQ(CallNamed(KeywordOf(call)), call) << KeywordOf(call);
  }
}

TEST(KeywordsTest, OnlyExactLowerCaseKeywordsNameACall) {
  for (std::string_view word : {"", "Pen", "PEN", "pens", "pe", "begin", "settings="})
    EXPECT_FALSE(CallNamed(word).has_value()) << word;
}

}  // namespace
}  // namespace tarvo::plotscript
