/*
 * Turns a page list into indexes in one left-to-right scan: each turn of the loop reads one item,
 * checks it and puts its pages into a set, whose order and uniqueness shape the result. An empty
 * list skips the scan. The first bad item ends it with a message, and pages is then left empty,
 * since it is filled only after the loop.
 */
#include "tools/pdf/PageSelection.h"

#include <cctype>
#include <set>

namespace tarvo::pdf {
namespace {

// A page number from 1 at text[pos]; advances pos. 0 when there is none.
long Number(const std::string& text, size_t& pos) {
  long value = 0;
  size_t start = pos;
  while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
    // Digits after the ninth are passed over but not added, so the value stays below 1000000000
    // and fits a 32-bit long.
    if (value < 100000000) value = value * 10 + (text[pos] - '0');
    ++pos;
  }
  return pos == start ? 0 : value;
}

}  // namespace

bool SelectPages(const std::string& list, int pageCount, std::vector<int>& pages,
                 std::string& error) {
  pages.clear();
  if (list.empty()) {
    for (int i = 0; i < pageCount; ++i) pages.push_back(i);
    return true;
  }
  std::set<int> chosen;
  size_t pos = 0;
  while (true) {
    size_t itemStart = pos;
    long first = Number(list, pos);
    long last = first;
    if (first > 0 && pos < list.size() && list[pos] == '-') {
      ++pos;
      last = Number(list, pos);
    }
    bool itemEnds = pos == list.size() || list[pos] == ',';
    if (first < 1 || last < 1 || !itemEnds) {
      // Without a further comma itemEnd is npos, and the count still reaches past the end, so
      // substr takes the rest.
      size_t itemEnd = list.find(',', itemStart);
      error = "--pages: '" + list.substr(itemStart, itemEnd - itemStart) +
              "' is not a page or a range of pages (such as 2,4-6)";
      return false;
    }
    if (last < first) {
      error = "--pages: the range " + std::to_string(first) + "-" + std::to_string(last) +
              " runs backwards";
      return false;
    }
    if (last > pageCount) {
      error = "--pages: page " + std::to_string(last > first ? last : first) +
              " is past the last page (" + std::to_string(pageCount) + ")";
      return false;
    }
    for (long page = first; page <= last; ++page) chosen.insert(static_cast<int>(page - 1));
    if (pos == list.size()) break;
    // After "2," the scan goes round once more at the end of the list, where Number gives 0 and
    // the empty item is refused.
    ++pos;  // the comma
  }
  pages.assign(chosen.begin(), chosen.end());
  return true;
}

}  // namespace tarvo::pdf
