#include "triangle/EventOrder.h"

#include <algorithm>
#include <vector>

namespace tarvo::triangle {

namespace {

bool Before(const KeyedEvent& a, const KeyedEvent& b) {
  return a.key < b.key || (a.key == b.key && RankOf(a) < RankOf(b));
}

// The end of the stretch that begins at begin, and whether its x falls.
// Equal x neither rises nor falls, so a vertical edge stays in the stretch.
size_t StretchEnd(const KeyedEvent* events, size_t n, int ybits, size_t begin, bool* falls) {
  int direction = 0;
  size_t i = begin + 1;
  for (; i < n; ++i) {
    const uint64_t x = events[i].key >> ybits;
    const uint64_t before = events[i - 1].key >> ybits;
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
void OrderRun(KeyedEvent* begin, KeyedEvent* end) {
  if (end - begin < 2 || std::is_sorted(begin, end, Before)) return;
  std::reverse(begin, end);
  if (!std::is_sorted(begin, end, Before)) std::sort(begin, end, Before);
}

}  // namespace

size_t CountStretches(const KeyedEvent* events, size_t n, int ybits, size_t maxStretches) {
  size_t count = 0;
  bool falls = false;
  for (size_t begin = 0; begin < n; begin = StretchEnd(events, n, ybits, begin, &falls)) {
    if (++count > maxStretches) break;
  }
  return count;
}

void MergeStretches(KeyedEvent* events, KeyedEvent* spare, size_t n, int ybits) {
  struct Stretch {
    const KeyedEvent* at;
    const KeyedEvent* end;
  };
  std::vector<Stretch> stretches;
  for (size_t begin = 0; begin < n;) {
    bool falls = false;
    const size_t end = StretchEnd(events, n, ybits, begin, &falls);
    KeyedEvent* to = spare + begin;
    if (falls) {
      std::reverse_copy(events + begin, events + end, to);
    } else {
      std::copy(events + begin, events + end, to);
    }
    // x now rises through the stretch; runs of one x go by y.
    for (size_t r = begin; r < end;) {
      size_t e = r + 1;
      while (e < end && spare[e].key >> ybits == spare[r].key >> ybits) ++e;
      OrderRun(spare + r, spare + e);
      r = e;
    }
    stretches.push_back(Stretch{to, spare + end});
    begin = end;
  }
  // Neighbouring stretches merged two by two, between spare and events,
  // until one is left; it must end in events.
  KeyedEvent* from = spare;
  KeyedEvent* to = events;
  if (stretches.size() == 1) {
    std::copy(spare, spare + n, events);
    return;
  }
  while (stretches.size() > 1) {
    std::vector<Stretch> merged;
    for (size_t k = 0; k < stretches.size(); k += 2) {
      KeyedEvent* out = to + (stretches[k].at - from);
      const KeyedEvent* begin = out;
      if (k + 1 == stretches.size()) {
        out = std::copy(stretches[k].at, stretches[k].end, out);
      } else {
        Stretch a = stretches[k], b = stretches[k + 1];
        while (a.at != a.end && b.at != b.end) *out++ = Before(*b.at, *a.at) ? *b.at++ : *a.at++;
        out = std::copy(a.at, a.end, out);
        out = std::copy(b.at, b.end, out);
      }
      merged.push_back(Stretch{begin, out});
    }
    stretches.swap(merged);
    std::swap(from, to);
  }
  if (from != events) std::copy(spare, spare + n, events);
}

}  // namespace tarvo::triangle
