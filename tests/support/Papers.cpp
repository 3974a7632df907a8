/*
 * Builds paper records from plain values and compares lists of them as raw memory, so two records
 * with equal fields still differ if any other byte does.
 */
#include "tests/support/Papers.h"

#include <algorithm>
#include <cstring>

namespace tarvo::testing {

PaperSize Paper(int32_t code, const std::string& name, int32_t width, int32_t height, int32_t top,
                int32_t bottom, int32_t left, int32_t right) {
  PaperSize paper{};
  paper.code = code;
  std::memcpy(paper.name, name.data(), std::min(name.size(), sizeof paper.name));
  paper.width = width;
  paper.height = height;
  paper.top = top;
  paper.bottom = bottom;
  paper.left = left;
  paper.right = right;
  return paper;
}

bool SameRecords(const std::vector<PaperSize>& a, const std::vector<PaperSize>& b) {
  // Sizes are compared first to bound memcmp, and empty lists skip it because their data() may be
  // null.
  return a.size() == b.size() &&
         (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(PaperSize)) == 0);
}

}  // namespace tarvo::testing
