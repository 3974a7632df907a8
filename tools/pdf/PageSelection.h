#pragma once
// The pages that `--pages` picks: "2,4-6" (numbers from 1, ranges inclusive).
#include <string>
#include <vector>

namespace tarvo::pdf {

/// Page indexes from 0, ascending and each once; every page when the list is
/// empty. False and a message for a malformed list or a page past the last.
bool SelectPages(const std::string& list, int pageCount, std::vector<int>& pages,
                 std::string& error);

}  // namespace tarvo::pdf
