// --pages: lists and ranges of page numbers against the document's count.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tools/pdf/PageSelection.h"

namespace tarvo::pdf {
namespace {

using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

// One --pages argument and its outcome; an empty page list stands for a refusal.
struct Case {
  const char* list;
  std::vector<int> pages;  // from 0; empty: refused
  const char* error;
};

TEST(PageSelection, ListsRangesAndRefusals) {
  // The document has 7 pages. Results count from 0, ascending and without repeats: "5-7,1,6" gives
  // 0, 4, 5, 6, with page 6 once. The 20-digit number exceeds 64 bits and must still be refused as
  // past the end.
  const Case cases[] = {
      {"", {0, 1, 2, 3, 4, 5, 6}, ""},
      {"2", {1}, ""},
      {"2,4-6", {1, 3, 4, 5}, ""},
      {"5-7,1,6", {0, 4, 5, 6}, ""},
      {"3-3", {2}, ""},
      {"0", {}, "'0' is not a page"},
      {"8", {}, "page 8 is past the last page (7)"},
      {"2-9", {}, "page 9 is past the last page (7)"},
      {"4-2", {}, "the range 4-2 runs backwards"},
      {"2,", {}, "'' is not a page"},
      {",2", {}, "'' is not a page"},
      {"2-", {}, "'2-' is not a page"},
      {"a", {}, "'a' is not a page"},
      {"1;3", {}, "'1;3' is not a page"},
      {"99999999999999999999", {}, "past the last page"},
  };
  for (const Case& c : cases) {
    std::vector<int> pages;
    std::string error;
    bool ok = SelectPages(c.list, 7, pages, error);
    EXPECT_EQ(ok, !c.pages.empty()) << c.list;
    if (ok) {
      EXPECT_THAT(pages, ElementsAreArray(c.pages)) << c.list;
    } else {
      EXPECT_THAT(error, HasSubstr(c.error)) << c.list;
      // Searching backwards from position 0 can match only at the start, so this checks the
      // prefix.
      EXPECT_EQ(error.rfind("--pages: ", 0), 0u) << error;
    }
  }
}

}  // namespace
}  // namespace tarvo::pdf
