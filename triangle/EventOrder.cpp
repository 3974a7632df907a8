#include "triangle/EventOrder.h"

#include <algorithm>
#include <vector>

namespace tarvo::triangle {

namespace {

// The end of the stretch that begins at begin, and whether its x falls.
// Equal x neither rises nor falls, so a vertical edge stays in the stretch.
size_t StretchEnd(const uint64_t* words, size_t n, int xshift, size_t begin, bool* falls) {
  int direction = 0;
  size_t i = begin + 1;
  for (; i < n; ++i) {
    const uint64_t x = words[i] >> xshift;
    const uint64_t before = words[i - 1] >> xshift;
    if (x == before) continue;
    const int d = x > before ? 1 : -1;
    if (direction == 0) {
      direction = d;
    } else if (d != direction) {
      break;
    }
  }
  *falls = direction < 0;
  return i;
}

// Puts a run of one x in order: mostly it is in order already, or the
// reverse (a vertical edge walked down).
void OrderRun(uint64_t* begin, uint64_t* end) {
  if (end - begin < 2 || std::is_sorted(begin, end)) return;
  std::reverse(begin, end);
  if (!std::is_sorted(begin, end)) std::sort(begin, end);
}

}  // namespace

size_t CountStretches(const uint64_t* words, size_t n, int xshift, size_t maxStretches) {
  size_t count = 0;
  bool falls = false;
  for (size_t begin = 0; begin < n; begin = StretchEnd(words, n, xshift, begin, &falls)) {
    if (++count > maxStretches) break;
  }
  return count;
}

void MergeStretches(uint64_t* words, uint64_t* spare, size_t n, int xshift) {
  struct Stretch {
    const uint64_t* at;
    const uint64_t* end;
  };
  std::vector<Stretch> stretches;
  for (size_t begin = 0; begin < n;) {
    bool falls = false;
    const size_t end = StretchEnd(words, n, xshift, begin, &falls);
    uint64_t* to = spare + begin;
    if (falls) {
      std::reverse_copy(words + begin, words + end, to);
    } else {
      std::copy(words + begin, words + end, to);
    }
    // x now rises through the stretch; runs of one x go by y.
    for (size_t r = begin; r < end;) {
      size_t e = r + 1;
      while (e < end && spare[e] >> xshift == spare[r] >> xshift) ++e;
      OrderRun(spare + r, spare + e);
      r = e;
    }
    stretches.push_back(Stretch{to, spare + end});
    begin = end;
  }
  // Neighbouring stretches merged two by two, between spare and words,
  // until one is left; it must end in words.
  uint64_t* from = spare;
  uint64_t* to = words;
  if (stretches.size() == 1) {
    std::copy(spare, spare + n, words);
    return;
  }
  while (stretches.size() > 1) {
    std::vector<Stretch> merged;
    for (size_t k = 0; k < stretches.size(); k += 2) {
      uint64_t* out = to + (stretches[k].at - from);
      const uint64_t* begin = out;
      if (k + 1 == stretches.size()) {
        out = std::copy(stretches[k].at, stretches[k].end, out);
      } else {
        Stretch a = stretches[k], b = stretches[k + 1];
        while (a.at != a.end && b.at != b.end) *out++ = *b.at < *a.at ? *b.at++ : *a.at++;
        out = std::copy(a.at, a.end, out);
        out = std::copy(b.at, b.end, out);
      }
      merged.push_back(Stretch{begin, out});
    }
    stretches.swap(merged);
    std::swap(from, to);
  }
  if (from != words) std::copy(spare, spare + n, words);
}

}  // namespace tarvo::triangle
