#include "conversion/ScanLineSweep.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

#include "conversion/Int128.h"
#include "triangle/KeySort.h"

namespace tarvo::conversion::scanline {

namespace {

using Wide = Int128;

// x·(y1 − y0) of the edge's line at the integer height y, exactly.
Wide ScaledXAt(const SweepEdge& g, int64_t y) {
  return Wide(g.x0) * (g.y1 - g.y0) + Wide(g.x1 - g.x0) * (y - g.y0);
}

// x of the edge's line at the integer height y within a few units in the
// last place of coordinates below 2^33 (the height lies within the edge's
// span, so the product stays below the span of x): beyond kDecisiveGap
// apart, two such positions are ordered as the exact ones are.
template <class Edge>
double RoundedXAt(const Edge& g, int64_t y) {
  return static_cast<double>(g.x0) + g.slope * static_cast<double>(y - g.y0);
}
constexpr double kDecisiveGap = 1.0 / 1024;

// Sorts data[0 .. n) by the low `bits` bits of each word, words of equal
// low bits in their order, for words whose bits above never fall from one
// word to the next (the sweep's tags). Many words: the stable radix sort, so
// the bits above ride along. Few: a comparison sort that orders ties by the
// bits above, the same order with fewer steps than the counts take. Returns
// the buffer that holds the sorted words (data or spare, which has room for
// n words).
constexpr size_t kFewWords = 512;
uint64_t* SortByLowBits(uint64_t* data, uint64_t* spare, size_t n, int bits) {
  if (n < 2 || bits <= 0) return data;
  if (n <= kFewWords) {
    const uint64_t mask = bits >= 64 ? ~uint64_t{0} : (uint64_t{1} << bits) - 1;
    std::sort(data, data + n, [mask, bits](uint64_t a, uint64_t b) {
      if ((a & mask) != (b & mask)) return (a & mask) < (b & mask);
      return bits < 64 && (a >> bits) < (b >> bits);
    });
    return data;
  }
  return triangle::SortWords(data, spare, n, bits);
}

// A hint to bring the line holding p into the cache. Written so that no
// optimisation drops it: a function whose only effect is a plain prefetch
// builtin counts as having none, and its calls went away.
inline void Fetch(const void* p) {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
  asm volatile("prefetcht0 %0" : : "m"(*static_cast<const char*>(p)));
#elif defined(__GNUC__)
  __builtin_prefetch(p);
#else
  (void)p;
#endif
}

bool LaterCrossing(double ya, int32_t aa, int32_t ab, double yb, int32_t ba, int32_t bb) {
  if (ya != yb) return ya > yb;
  return aa != ba ? aa > ba : ab > bb;
}

}  // namespace

Sweep::Sweep(const std::vector<Segment>& segments, const void* blankRoom) : blankRoom_(blankRoom) {
  Build([&segments](auto&& visit) {
    for (const Segment& g : segments) {
      visit(static_cast<int64_t>(g.s.x), static_cast<int64_t>(g.s.y), static_cast<int64_t>(g.e.x),
            static_cast<int64_t>(g.e.y));
    }
  });
}

Sweep::Sweep(const std::vector<FigureView>& figures, bool swapped, const void* blankRoom)
    : blankRoom_(blankRoom) {
  if (swapped ? BuildFromVertices<true>(figures) : BuildFromVertices<false>(figures)) return;
  auto each = [&figures](auto exchanged, auto&& visit) {
    for (const FigureView& f : figures) {
      if (f.count <= 0) continue;
      auto edge = [&](DevicePoint a, DevicePoint b) {
        if constexpr (exchanged) {
          visit(a.y, a.x, b.y, b.x);
        } else {
          visit(a.x, a.y, b.x, b.y);
        }
      };
      DevicePoint from = f.points[0];
      for (int32_t k = 1; k < f.count; ++k) {
        const DevicePoint to = f.points[k];
        edge(from, to);
        from = to;
      }
      if (f.closed) edge(from, f.points[0]);
    }
  };
  if (swapped) {
    Build([&each](auto&& visit) { each(std::true_type{}, visit); });
  } else {
    Build([&each](auto&& visit) { each(std::false_type{}, visit); });
  }
}

// The record of edge `id` from the segment (sx, sy) to (ex, ey), not
// horizontal, made after those of the segments before it.
// Inline by force: once per edge, in both builds.
__attribute__((always_inline)) inline void Sweep::AddEdge(size_t id, int64_t sx, int64_t sy,
                                                          int64_t ex, int64_t ey) {
  const bool up = sy < ey;
  const int64_t x0 = up ? sx : ex, y0 = up ? sy : ey, x1 = up ? ex : sx, y1 = up ? ey : sy;
  EdgeRecord& r = records_[id];
  r.slope = (static_cast<double>(x1) - static_cast<double>(x0)) /
            (static_cast<double>(y1) - static_cast<double>(y0));
  r.step = up ? 1 : -1;
  r.gone = -1;
  r.node = -1;
  r.leftBeside = -1;
  if (blankRoom_ != nullptr) std::memcpy(r.room, blankRoom_, kRoomBytes);
  // The edge before or after it (in the segments' order, the one before
  // first) that ends where it starts: it often takes its place.
  bool afterBefore = false, beforeAfter = false;
  if (narrow_) {
    r.x0 = static_cast<uint32_t>(x0 - originX_);
    r.y0 = static_cast<uint32_t>(y0 - originY_);
    r.x1 = static_cast<uint32_t>(x1 - originX_);
    r.y1 = static_cast<uint32_t>(y1 - originY_);
    if (id > 0) {
      const EdgeRecord& b = records_[id - 1];
      afterBefore = b.y1 == r.y0 && b.x1 == r.x0;
      beforeAfter = r.y1 == b.y0 && r.x1 == b.x0;
    }
  } else {
    wide_[id] = {x0, y0, x1, y1, r.slope, r.step};
    if (id > 0) {
      const SweepEdge& b = wide_[id - 1];
      afterBefore = b.y1 == y0 && b.x1 == x0;
      beforeAfter = y1 == b.y0 && x1 == b.x0;
    }
  }
  if (afterBefore) r.gone = static_cast<int32_t>(id - 1);
  if (beforeAfter && records_[id - 1].gone < 0) records_[id - 1].gone = static_cast<int32_t>(id);
}

void Sweep::MakeRoom(size_t edges, int64_t lowX, int64_t lowY, int64_t highX, int64_t highY) {
  records_.resize(edges);
  activeBits_.assign((edges + 63) / 64, 0);
  originX_ = lowX;
  originY_ = lowY;
  constexpr uint64_t kNarrow = uint64_t{1} << 32;
  if (static_cast<uint64_t>(highX) - static_cast<uint64_t>(lowX) >= kNarrow ||
      static_cast<uint64_t>(highY) - static_cast<uint64_t>(lowY) >= kNarrow) {
    wide_.resize(edges);
    narrow_ = false;
  }
}

// The events of figures, from their vertices sorted by height rather than
// from every edge's two ends: half the words to sort. A vertex's word holds
// its height's place, whether the segment before it and the one after it
// are edges and which of them enter there, and the id of the one after (the
// one before is the id below, or the figure's last when the vertex is its
// first). Each level then gives the same events in the same order as the
// sort of the edges' ends: those leaving, then those entering, each by id
// (horizontal segments add nothing but their level). False, with nothing
// made, when a vertex's word would not hold all that.
namespace {
constexpr uint64_t kBeforeIsEdge = 1, kBeforeEnters = 2, kAfterIsEdge = 4, kAfterEnters = 8,
                   kBeforeCloses = 16;
constexpr int kVertexFlags = 5;
}  // namespace

template <bool kExchanged>
bool Sweep::BuildFromVertices(const std::vector<FigureView>& figures) {
  auto xOf = [](const DevicePoint& p) { return static_cast<int64_t>(kExchanged ? p.y : p.x); };
  auto yOf = [](const DevicePoint& p) { return static_cast<int64_t>(kExchanged ? p.x : p.y); };
  int64_t low = INT64_MAX, high = INT64_MIN, left = INT64_MAX, right = INT64_MIN;
  size_t vertices = 0, edges = 0;
  for (const FigureView& f : figures) {
    if (f.count <= 0 || (f.count == 1 && !f.closed)) continue;  // no segment
    int64_t previous = yOf(f.points[f.closed ? f.count - 1 : 0]);
    for (int32_t k = 0; k < f.count; ++k) {
      const int64_t y = yOf(f.points[k]), x = xOf(f.points[k]);
      low = std::min(low, y);
      high = std::max(high, y);
      left = std::min(left, x);
      right = std::max(right, x);
      edges += (k > 0 || f.closed) && y != previous ? 1 : 0;
      previous = y;
    }
    vertices += static_cast<size_t>(f.count);
  }
  if (edges == 0) return true;  // nothing crosses a slab
  const auto span = static_cast<uint64_t>(high) - static_cast<uint64_t>(low);
  const int heightBits = std::bit_width(span);
  const int idShift = heightBits + kVertexFlags;
  if (heightBits >= 64 || idShift + std::bit_width(edges) > 64) return false;
  keyBits_ = heightBits + 1;
  keyMask_ = ~uint64_t{0} >> (64 - keyBits_);
  low_ = low;

  // Each vertex gives at most two events, or one word for its level alone:
  // the vertices' words are sorted in the upper half of the events' room
  // and read back from there while the events fill it from the start.
  MakeRoom(edges, left, low, right, high);
  events_.resize(2 * vertices);
  uint64_t* const words = events_.data() + vertices;
  uint64_t* word = words;
  std::vector<std::pair<uint64_t, uint64_t>> closing;  // a figure's first id, its closing edge's
  size_t next = 0;
  for (const FigureView& f : figures) {
    if (f.count <= 0 || (f.count == 1 && !f.closed)) continue;
    const size_t first = next;
    const int32_t last = f.count - 1;
    int64_t yBefore = yOf(f.points[f.closed ? last : 0]);
    for (int32_t v = 0; v <= last; ++v) {
      const DevicePoint& p = f.points[v];
      const int64_t y = yOf(p);
      uint64_t flags = 0;
      if ((v > 0 || f.closed) && yBefore != y) {
        flags = kBeforeIsEdge | (y < yBefore ? kBeforeEnters : 0) | (v == 0 ? kBeforeCloses : 0);
      }
      const uint64_t after = next;
      if (v < last || f.closed) {
        const DevicePoint& q = f.points[v < last ? v + 1 : 0];
        const int64_t yAfter = yOf(q);
        if (yAfter != y) {
          flags |= kAfterIsEdge | (y < yAfter ? kAfterEnters : 0);
          AddEdge(next++, xOf(p), y, xOf(q), yAfter);
        }
      }
      *word++ = (after << idShift) | (flags << heightBits) |
                (static_cast<uint64_t>(y) - static_cast<uint64_t>(low));
      yBefore = y;
    }
    if (f.closed && yOf(f.points[last]) != yOf(f.points[0])) closing.emplace_back(first, next - 1);
  }

  // The closing edge of the figure whose first edge is `first`.
  const auto closingEdge = [&closing](uint64_t first) {
    return std::lower_bound(closing.begin(), closing.end(), std::make_pair(first, uint64_t{0}))
        ->second;
  };

  // Ties in their figures' order, which is that of the ids.
  const uint64_t heightMask = (uint64_t{1} << heightBits) - 1;
  const uint64_t* sorted = words;
  std::vector<uint64_t, Uninitialised<uint64_t>> spare;
  if (vertices <= kFewWords) {
    std::stable_sort(words, words + vertices, [heightMask](uint64_t a, uint64_t b) {
      return (a & heightMask) < (b & heightMask);
    });
  } else {
    spare.resize(vertices);
    sorted = triangle::SortWords(words, spare.data(), vertices, heightBits);
  }

  // Per level, the leaving events go straight out and the entering ones
  // wait until the level's words are read. A figure's closing edge has the
  // figure's highest id: it waits until an event of a higher id or the
  // level's end. The events written never pass the word being read: at
  // most two for each word read.
  const uint64_t levelOnly = edges;
  uint64_t* out = events_.data();
  std::vector<uint64_t> entering;
  const uint64_t* const end = sorted + vertices;
  for (const uint64_t* w = sorted; w < end;) {
    const uint64_t place = *w & heightMask;
    const uint64_t key = place << 1;
    if (w + 1 == end || (w[1] & heightMask) != place) {
      // A vertex alone at its height, the commonest level: its two events
      // by (entering, id), which the words turned right by one bit order.
      const uint64_t flags = (*w >> heightBits) & ((uint64_t{1} << kVertexFlags) - 1);
      const uint64_t after = *w >> idShift;
      uint64_t events[2];
      int count = 0;
      if ((flags & kBeforeIsEdge) != 0) {
        const uint64_t id = (flags & kBeforeCloses) == 0 ? after - 1 : closingEdge(after);
        events[count++] = id << keyBits_ | key | ((flags & kBeforeEnters) != 0 ? 1 : 0);
      }
      if ((flags & kAfterIsEdge) != 0) {
        events[count++] = after << keyBits_ | key | ((flags & kAfterEnters) != 0 ? 1 : 0);
      }
      if (count == 0) {
        *out++ = levelOnly << keyBits_ | key;
      } else if (count == 1) {
        *out++ = events[0];
      } else {
        const bool exchange = std::rotr(events[1], 1) < std::rotr(events[0], 1);
        *out++ = events[exchange ? 1 : 0];
        *out++ = events[exchange ? 0 : 1];
      }
      ++w;
      continue;
    }
    uint64_t* const levelStart = out;
    entering.clear();
    uint64_t closingLeaves = levelOnly, closingEnters = levelOnly;  // none
    auto leave = [&](uint64_t id) {
      if (closingLeaves < id) {
        *out++ = closingLeaves << keyBits_ | key;
        closingLeaves = levelOnly;
      }
      *out++ = id << keyBits_ | key;
    };
    auto enter = [&](uint64_t id) {
      if (closingEnters < id) {
        entering.push_back(closingEnters << keyBits_ | key | 1);
        closingEnters = levelOnly;
      }
      entering.push_back(id << keyBits_ | key | 1);
    };
    for (; w < end && (*w & heightMask) == place; ++w) {
      const uint64_t flags = (*w >> heightBits) & ((uint64_t{1} << kVertexFlags) - 1);
      const uint64_t after = *w >> idShift;
      if ((flags & kBeforeIsEdge) != 0) {
        if ((flags & kBeforeCloses) != 0) {
          const uint64_t id = closingEdge(after);
          // One of an earlier figure still waiting has the lower id.
          if ((flags & kBeforeEnters) != 0) {
            if (closingEnters != levelOnly) entering.push_back(closingEnters << keyBits_ | key | 1);
            closingEnters = id;
          } else {
            if (closingLeaves != levelOnly) *out++ = closingLeaves << keyBits_ | key;
            closingLeaves = id;
          }
        } else if ((flags & kBeforeEnters) != 0) {
          enter(after - 1);
        } else {
          leave(after - 1);
        }
      }
      if ((flags & kAfterIsEdge) != 0) {
        if ((flags & kAfterEnters) != 0) {
          enter(after);
        } else {
          leave(after);
        }
      }
    }
    if (closingLeaves != levelOnly) *out++ = closingLeaves << keyBits_ | key;
    if (closingEnters != levelOnly) entering.push_back(closingEnters << keyBits_ | key | 1);
    for (const uint64_t e : entering) *out++ = e;
    if (out == levelStart) *out++ = levelOnly << keyBits_ | key;
  }
  events_.resize(static_cast<size_t>(out - events_.data()));
  return true;
}

// Every segment's end heights as events, sorted once: an edge enters at its
// lower and leaves at its upper end; a horizontal segment only adds a level.
// In height order, at each height the edges leaving before those entering,
// each in the segments' order. The sorted words are the sweep's only
// schedule: no list per level. `forEach(visit)` hands every segment's ends
// (sx, sy, ex, ey) to visit, in order, each time it is called: once for the
// counts and the span of heights, once for the edges and their events.
template <class ForEach>
void Sweep::Build(ForEach&& forEach) {
  int64_t low = INT64_MAX, high = INT64_MIN, left = INT64_MAX, right = INT64_MIN;
  size_t segments = 0, edges = 0;
  forEach([&](int64_t sx, int64_t sy, int64_t ex, int64_t ey) {
    low = std::min(low, std::min(sy, ey));
    high = std::max(high, std::max(sy, ey));
    left = std::min(left, std::min(sx, ex));
    right = std::max(right, std::max(sx, ex));
    ++segments;
    edges += sy != ey ? 1 : 0;  // a horizontal one is a level, never crossed by a slab
  });
  if (edges == 0) return;  // nothing crosses a slab
  const size_t events = segments + edges;

  // An event's word: its edge (one past the edges for a level alone) above
  // the key, the key being the height's place (over the lowest, or its rank
  // among the heights) times two, plus one when the edge enters.
  const uint64_t levelOnly = edges;
  const int tagBits = std::bit_width(levelOnly);
  const auto span = static_cast<uint64_t>(high) - static_cast<uint64_t>(low);
  const int heightBits = std::bit_width(span);
  const bool direct = heightBits < 64 && heightBits + 1 + tagBits <= 64;
  if (direct) {
    keyBits_ = heightBits + 1;
    low_ = low;
  }
  MakeRoom(edges, left, low, right, high);
  events_.resize(events);
  uint64_t* word = events_.data();
  // Heights too far apart for one word (beyond device coordinates): each
  // height stands for its rank among them, once all are known.
  std::vector<std::pair<int64_t, uint64_t>> pairs;
  if (!direct) pairs.reserve(events);
  size_t next = 0;  // the next edge's id
  auto add = [&](int64_t y, uint64_t tag, uint64_t entering) {
    if (direct) {
      *word++ = (tag << keyBits_) | ((static_cast<uint64_t>(y) - static_cast<uint64_t>(low)) << 1) |
                entering;
    } else {
      pairs.emplace_back(y, (entering << 32) | tag);
    }
  };
  forEach([&](int64_t sx, int64_t sy, int64_t ex, int64_t ey) {
    if (sy == ey) {
      add(sy, levelOnly, 0);
      return;
    }
    add(std::min(sy, ey), static_cast<uint64_t>(next), 1);
    add(std::max(sy, ey), static_cast<uint64_t>(next), 0);
    AddEdge(next++, sx, sy, ex, ey);
  });

  if (direct) {
    // The radix sort reads only the key's digits; ties keep the segments'
    // order.
    std::vector<uint64_t, Uninitialised<uint64_t>> spare(events);
    if (SortByLowBits(events_.data(), spare.data(), events, keyBits_) != events_.data()) {
      events_.swap(spare);
    }
  } else {
    std::sort(pairs.begin(), pairs.end());
    for (size_t i = 0; i < events; ++i) {
      if (i == 0 || pairs[i].first != pairs[i - 1].first) rankHeights_.push_back(pairs[i].first);
    }
    keyBits_ = std::bit_width(rankHeights_.size() - 1) + 1;
    uint64_t rank = 0;
    for (size_t i = 0; i < events; ++i) {
      if (i > 0 && pairs[i].first != pairs[i - 1].first) ++rank;
      events_[i] =
          ((pairs[i].second & 0xFFFFFFFFu) << keyBits_) | (rank << 1) | (pairs[i].second >> 32);
    }
  }
  keyMask_ = ~uint64_t{0} >> (64 - keyBits_);
}

// Each walks right to the first sampled place (or the end), meeting the
// other on the way when both lie in one gap; else those two places decide,
// through the lowest node above both in the treap.
bool Sweep::Before(int32_t a, int32_t b) const {
  const int32_t na = records_[a].node, nb = records_[b].node;
  if (na == nb) return false;
  int32_t sa = na, sb = nb;
  for (; sa >= 0 && !Sampled(sa); sa = nodes_[sa].next) {
    if (sa == nb) return true;
  }
  if (sa == nb) return true;
  for (; sb >= 0 && !Sampled(sb); sb = nodes_[sb].next) {
    if (sb == na) return false;
  }
  if (sb == na) return false;
  if (sa < 0) return false;  // a after the last sampled place, b not
  if (sb < 0) return true;
  return TreeBefore(sa, sb);
}

bool Sweep::TreeBefore(int32_t na, int32_t nb) const {
  auto depth = [this](int32_t n) {
    int32_t d = 0;
    for (; nodes_[n].parent >= 0; n = nodes_[n].parent) ++d;
    return d;
  };
  int32_t da = depth(na), db = depth(nb);
  int32_t fromA = -1, fromB = -1;  // the child each came up from
  for (; da > db; --da) fromA = na, na = nodes_[na].parent;
  for (; db > da; --db) fromB = nb, nb = nodes_[nb].parent;
  while (na != nb) {
    fromA = na, na = nodes_[na].parent;
    fromB = nb, nb = nodes_[nb].parent;
  }
  if (fromA < 0) return nodes_[na].right == fromB;  // a above b
  return nodes_[na].left == fromA;
}

// The order is a list (for the neighbours) and, over its sampled places
// only, a treap (for finding where an edge enters): most places enter and
// leave without a rotation.
void Sweep::RotateUp(int32_t n) {
  Node& x = nodes_[n];
  const int32_t p = x.parent;
  Node& up = nodes_[p];
  const int32_t g = up.parent;
  if (up.left == n) {
    up.left = x.right;
    if (x.right >= 0) nodes_[x.right].parent = p;
    x.right = p;
  } else {
    up.right = x.left;
    if (x.left >= 0) nodes_[x.left].parent = p;
    x.left = p;
  }
  up.parent = n;
  x.parent = g;
  ReplaceChild(g, p, n);
}

// Where parent (-1: the root) held child `from`, it holds `to`.
inline void Sweep::ReplaceChild(int32_t parent, int32_t from, int32_t to) {
  if (parent < 0) {
    root_ = to;
  } else if (nodes_[parent].left == from) {
    nodes_[parent].left = to;
  } else {
    nodes_[parent].right = to;
  }
}

// The new edge `id` starts at height y: it goes before the active edge in
// `node` when that edge's line passes right of its start, or through it and
// more steeply right. Far apart at height y, the rounded positions (read
// from the node) decide; else the exact ones.
inline bool Sweep::Precedes(int32_t id, int32_t node, int64_t y) const {
  const Node& n = nodes_[node];
  const double gap =
      static_cast<double>(Edge(id).x0) -
      (static_cast<double>(n.x0) + n.slope * (static_cast<double>(y) - static_cast<double>(n.y0)));
  if (gap > kDecisiveGap) return false;
  if (gap < -kDecisiveGap) return true;
  return PrecedesExactly(id, n.edge, y);
}

bool Sweep::PrecedesExactly(int32_t id, int32_t other, int64_t y) const {
  const SweepEdge e = Edge(id);
  const SweepEdge a = Edge(other);
  // From one point (the other edge of a lowest vertex, mostly) only the
  // directions differ.
  if (a.y0 != y || a.x0 != e.x0) {
    const Wide here = Wide(e.x0) * (a.y1 - a.y0), there = ScaledXAt(a, y);
    if (here != there) return here < there;
  }
  const Wide mine = Wide(e.x1 - e.x0) * (a.y1 - a.y0);
  const Wide theirs = Wide(a.x1 - a.x0) * (e.y1 - e.y0);
  if (mine != theirs) return mine < theirs;
  return id < other;  // one line: in the segments' order
}

inline void Sweep::Hold(int32_t node, int32_t id) {
  Node& n = nodes_[node];
  const SweepEdge e = Edge(id);
  n.edge = id;
  n.x0 = e.x0;
  n.y0 = e.y0;
  n.x1 = e.x1;
  n.y1 = e.y1;
  n.slope = e.slope;
  records_[id].node = node;
}

__attribute__((always_inline)) inline int32_t Sweep::NewNode(int32_t id) {
  int32_t n;
  if (!freeNodes_.empty()) {
    n = freeNodes_.back();
    freeNodes_.pop_back();
    Node& node = nodes_[n];  // its place in the list and its edge come next
    node.left = node.right = node.parent = -1;
  } else {
    n = static_cast<int32_t>(nodes_.size());
    nodes_.emplace_back();
  }
  Hold(n, id);
  activeBits_[static_cast<size_t>(id) >> 6] |= uint64_t{1} << (id & 63);
  ++activeCount_;
  return n;
}

// Threads node n into the order between pred and succ. A sampled place
// also goes into the treap between the nearest sampled places either side
// (treePred when the caller knows it, else found along the list), then is
// lifted to its priority's place.
inline void Sweep::Link(int32_t n, int32_t pred, int32_t succ, int32_t treePred,
                        bool treePredKnown) {
  nodes_[n].prev = pred;
  nodes_[n].next = succ;
  if (pred >= 0) {
    nodes_[pred].next = n;
  } else {
    head_ = n;
  }
  if (succ >= 0) nodes_[succ].prev = n;
  if (Sampled(n)) Hang(n, treePredKnown ? treePred : TreePredecessor(pred));
}

// The nearest sampled place at or before `node` along the list, or -1.
int32_t Sweep::TreePredecessor(int32_t node) const {
  while (node >= 0 && !Sampled(node)) node = nodes_[node].prev;
  return node;
}

// Out of line: one place in eight.
void Sweep::Hang(int32_t n, int32_t treePred) {
  // Right of the sampled predecessor where it has no right child, else left
  // of the sampled successor (the leftmost of that subtree, or of all).
  int32_t parent = treePred;
  bool left = false;
  if (treePred < 0 || nodes_[treePred].right >= 0) {
    parent = treePred < 0 ? root_ : nodes_[treePred].right;
    if (parent >= 0) {
      while (nodes_[parent].left >= 0) parent = nodes_[parent].left;
      left = true;
    }
  }
  nodes_[n].parent = parent;
  if (parent < 0) {
    root_ = n;
  } else if (left) {
    nodes_[parent].left = n;
  } else {
    nodes_[parent].right = n;
  }
  const uint32_t priority = Priority(n);
  while (nodes_[n].parent >= 0 && Priority(nodes_[n].parent) > priority) {
    RotateUp(n);
  }
}

// The treap gives the sampled places either side; the list between them,
// walked from the left, the place.
int32_t Sweep::Insert(int32_t id, int64_t y) {
  int32_t treePred = -1, treeSucc = -1;
  for (int32_t cur = root_; cur >= 0;) {
    if (Precedes(id, cur, y)) {
      treeSucc = cur;
      cur = nodes_[cur].left;
    } else {
      treePred = cur;
      cur = nodes_[cur].right;
    }
  }
  int32_t pred = treePred, succ = treePred < 0 ? head_ : nodes_[treePred].next;
  while (succ >= 0 && succ != treeSucc && !Precedes(id, succ, y)) {
    pred = succ;
    succ = nodes_[succ].next;
  }
  const int32_t n = NewNode(id);
  Link(n, pred, succ, treePred, true);
  return n;
}

// Most edges start where an edge of their figure (the segment before or
// after) has just left, and the new one then usually takes its place; or
// beside the edge that entered just before at the same height (the other
// edge of a lowest vertex, the next tooth of a comb). Two comparisons
// confirm such a place without a search, and it is the search's: the order
// is sorted, so an edge after the one before the place and before the one
// after it goes nowhere else.
bool Sweep::InsertBeside(int32_t id, int64_t y) {
  const int32_t gone = records_[id].gone;
  if (gone >= 0 && !Active(gone)) {  // it has left: its end is this level
    const int32_t before = records_[gone].leftBeside;
    if ((before < 0 || Active(before)) &&
        InsertAfter(id, y, before < 0 ? -1 : records_[before].node, false)) {
      return true;
    }
  }
  if (lastEntered_ >= 0 && Active(lastEntered_)) {
    const int32_t last = records_[lastEntered_].node;
    if (Precedes(id, last, y)) return InsertAfter(id, y, nodes_[last].prev, true);
    const int32_t succ = nodes_[last].next;
    if (succ < 0 || Precedes(id, succ, y)) return InsertAfter(id, y, last, true, true);
    return false;
  }
  return gone < 0 && InsertNearFigure(id, y);
}

// The first edge of a lowest vertex: an edge of its figure a few steps
// along that is still active at this height mostly lies a few places from
// where it belongs (a figure's neighbouring edges cross a scan line near
// each other). From the nearest such edge the list is walked to the place,
// a few steps at most; farther off, the search.
bool Sweep::InsertNearFigure(int32_t id, int64_t y) {
  constexpr int32_t kReach = 8, kWalk = 8;
  const auto count = static_cast<int32_t>(records_.size());
  int32_t finger = -1;
  for (int32_t d = 1; d <= kReach && finger < 0; ++d) {
    if (id >= d && ActiveBit(id - d)) {
      finger = records_[id - d].node;
    } else if (id + d < count && ActiveBit(id + d)) {
      finger = records_[id + d].node;
    }
  }
  if (finger < 0) return false;
  if (Precedes(id, finger, y)) {
    // Leftwards to the first node that it does not precede.
    int32_t succ = finger;
    for (int32_t step = 0; step < kWalk; ++step) {
      const int32_t pred = nodes_[succ].prev;
      if (pred < 0 || !Precedes(id, pred, y)) return InsertAfter(id, y, pred, true, true);
      succ = pred;
    }
    return false;
  }
  int32_t pred = finger;
  for (int32_t step = 0; step < kWalk; ++step) {
    const int32_t succ = nodes_[pred].next;
    if (succ < 0 || Precedes(id, succ, y)) return InsertAfter(id, y, pred, true, true);
    pred = succ;
  }
  return false;
}

// Inserts edge `id` right after node predNode (first of all when -1) when
// it belongs there: after predNode's edge and before the next one. The
// successor side is known to hold when succKnown, the predecessor side when
// predKnown.
bool Sweep::InsertAfter(int32_t id, int64_t y, int32_t predNode, bool succKnown, bool predKnown) {
  const int32_t succNode = predNode < 0 ? head_ : nodes_[predNode].next;
  if (!predKnown && predNode >= 0 && Precedes(id, predNode, y)) return false;
  if (!succKnown && succNode >= 0 && !Precedes(id, succNode, y)) return false;
  Link(NewNode(id), predNode, succNode);
  return true;
}

// Out of line: one place in eight.
void Sweep::Unhang(int32_t n) {
  while (nodes_[n].left >= 0 && nodes_[n].right >= 0) {
    const int32_t l = nodes_[n].left, r = nodes_[n].right;
    RotateUp(Priority(l) < Priority(r) ? l : r);
  }
  const int32_t child = nodes_[n].left >= 0 ? nodes_[n].left : nodes_[n].right;
  const int32_t parent = nodes_[n].parent;
  if (child >= 0) nodes_[child].parent = parent;
  ReplaceChild(parent, n, child);
}

inline void Sweep::Erase(int32_t id) {
  const int32_t n = records_[id].node;
  if (Sampled(n)) Unhang(n);
  const int32_t prev = nodes_[n].prev, next = nodes_[n].next;
  if (prev >= 0) {
    nodes_[prev].next = next;
  } else {
    head_ = next;
  }
  if (next >= 0) nodes_[next].prev = prev;
  records_[id].node = -1;
  activeBits_[static_cast<size_t>(id) >> 6] &= ~(uint64_t{1} << (id & 63));
  freeNodes_.push_back(n);
  --activeCount_;
}

void Sweep::Exchange(int32_t a, int32_t b) {
  const int32_t na = records_[a].node, nb = records_[b].node;
  Hold(na, b);
  Hold(nb, a);
}

// Neighbours a (left) and b must change places below the top of the shorter
// when a lies right of b there; they do so at the height where their lines
// meet, rounded once from the exact quotient and kept within the sweep's
// present height and that top.
// Mostly a lies plainly left of b at that top, or both end in one point
// there: nothing to schedule, decided from the two places in the order
// without the call.
inline void Sweep::Schedule(int32_t leftNode, int32_t rightNode) {
  const Node& p = nodes_[leftNode];
  const Node& q = nodes_[rightNode];
  const int64_t top = std::min(p.y1, q.y1);
  const double gap = RoundedXAt(p, top) - RoundedXAt(q, top);
  if (gap < -kDecisiveGap || (p.y1 == q.y1 && p.x1 == q.x1)) return;
  ScheduleMeeting(p.edge, q.edge, top, gap);
}

void Sweep::ScheduleMeeting(int32_t a, int32_t b, int64_t top, double gap) {
  const SweepEdge p = Edge(a);
  const SweepEdge q = Edge(b);
  const Wide dp = p.y1 - p.y0, dq = q.y1 - q.y0;
  if (gap <= kDecisiveGap && ScaledXAt(p, top) * dq <= ScaledXAt(q, top) * dp) return;
  const Wide dxp = p.x1 - p.x0, dxq = q.x1 - q.x0;
  const Wide ap = Wide(p.x0) * dp - dxp * p.y0, aq = Wide(q.x0) * dq - dxq * q.y0;
  Wide num = aq * dp - ap * dq, den = dxp * dq - dxq * dp;
  if (den.Negative()) {
    num = -num;
    den = -den;
  }
  // Out of the span only where the order was off by rounding: then the
  // present height, without the exact quotient (which could be huge).
  const double estimate = num.ToDouble() / den.ToDouble();
  double y = current_;
  if (estimate > current_ - 1 && estimate < static_cast<double>(top) + 1) {
    y = RoundedQuotient(num, den);
  }
  y = std::min(std::max(y, current_), static_cast<double>(top));
  crossings_.push_back({y, a, b});
  std::push_heap(crossings_.begin(), crossings_.end(), [](const Crossing& u, const Crossing& v) {
    return LaterCrossing(u.y, u.a, u.b, v.y, v.a, v.b);
  });
}

void Sweep::Cross(double y) {
  auto later = [](const Crossing& u, const Crossing& v) {
    return LaterCrossing(u.y, u.a, u.b, v.y, v.a, v.b);
  };
  while (!crossings_.empty() && crossings_.front().y <= y) {
    std::pop_heap(crossings_.begin(), crossings_.end(), later);
    const Crossing c = crossings_.back();
    crossings_.pop_back();
    // Stale when either has left or they are no longer neighbours.
    if (!Active(c.a) || !Active(c.b) || Next(c.a) != c.b) continue;
    Exchange(c.a, c.b);
    touched_.push_back(c.a);
    touched_.push_back(c.b);
    const int32_t nb = records_[c.b].node, na = records_[c.a].node;  // b now left of a
    const int32_t before = nodes_[nb].prev, after = nodes_[na].next;
    if (before >= 0) Schedule(before, nb);
    if (after >= 0) Schedule(na, after);
  }
}

uint64_t Sweep::SlabCountBound(uint64_t cap) const {
  uint64_t bound = 0, crossing = 0;
  const auto levelOnly = static_cast<uint64_t>(records_.size());
  const size_t count = events_.size();
  for (size_t i = 0; i < count; ++i) {
    const uint64_t word = events_[i];
    if (word >> keyBits_ != levelOnly) crossing += (word & 1) != 0 ? 1 : ~uint64_t{0};
    // After a level's last event the edges crossing the slab above it.
    const bool last = i + 1 == count || ((events_[i + 1] ^ word) & keyMask_) > 1;
    bound += last ? crossing / 2 : 0;
    if (bound > cap) break;
  }
  return bound;
}

void Sweep::Reset() {
  std::fill(activeBits_.begin(), activeBits_.end(), 0);
  for (EdgeRecord& r : records_) {
    r.node = r.leftBeside = -1;
    if (blankRoom_ != nullptr) std::memcpy(r.room, blankRoom_, kRoomBytes);
  }
  nodes_.clear();
  freeNodes_.clear();
  crossings_.clear();
  touched_.clear();
  root_ = head_ = -1;
  lastEntered_ = -1;
  activeCount_ = 0;
  current_ = 0;
}

// The record of the edge of the event kFar ahead, and then the place in the
// order that the edge kNear ahead points to (its own, or that of the edge of
// its figure that leaves where it enters) and, when it leaves, the records
// of the edges that the listener's state of it names, fetched before the
// sweep reaches them: the edges of consecutive events lie anywhere in
// memory, and waiting for each in turn took more of the sweep than its work
// (most of all when other programs share the cache).
inline void Sweep::FetchAhead(size_t k, const SweepListener& listener) const {
  constexpr size_t kFar = 16, kNear = 6;
  const auto levelOnly = static_cast<uint64_t>(records_.size());
  if (k + kFar < events_.size()) {
    const uint64_t tag = events_[k + kFar] >> keyBits_;
    if (tag != levelOnly) Fetch(&records_[tag]);
  }
  if (k + kNear < events_.size()) {
    const uint64_t tag = events_[k + kNear] >> keyBits_;
    if (tag != levelOnly) {
      const EdgeRecord& r = records_[tag];
      const int32_t own = r.node;
      const int32_t near = own >= 0 ? own : r.gone >= 0 ? records_[r.gone].node : -1;
      if (near >= 0) Fetch(&nodes_[near]);
      if (own >= 0 && listener.links_ != nullptr) {
        // It leaves: the listener then reads the edges that its state names.
        int32_t linked[2];
        std::memcpy(&linked[0], r.room + listener.links_[0], sizeof linked[0]);
        std::memcpy(&linked[1], r.room + listener.links_[1], sizeof linked[1]);
        for (const int32_t other : linked) {
          if (other >= 0) Fetch(&records_[static_cast<size_t>(other)]);
        }
      }
    }
  }
}

bool Sweep::Run(SweepListener& listener) {
  if (records_.empty()) return true;  // else at least two levels
  const size_t count = events_.size();
  const auto levelOnly = static_cast<uint64_t>(records_.size());
  for (size_t k = 0; k < 16 && k < count; ++k) FetchAhead(k, listener);
  double previous = static_cast<double>(LevelHeight(events_[0]));
  size_t next = 0;  // the first event of the next level
  while (next < count) {
    const int64_t height = LevelHeight(events_[next]);
    const auto levelY = static_cast<double>(height);
    const bool atLevel = crossings_.empty() || !(crossings_.front().y < levelY);
    const double y = atLevel ? levelY : crossings_.front().y;
    if (activeCount_ > 0 && y > previous && !listener.Span(previous, y)) return false;
    current_ = y;
    CrossUpTo(y);
    if (atLevel) {
      const uint64_t leavingKey = events_[next] & keyMask_ & ~uint64_t{1};
      size_t k = next;
      for (; k < count && (events_[k] & keyMask_) == leavingKey; ++k) {
        FetchAhead(k, listener);
        const uint64_t tag = events_[k] >> keyBits_;
        if (tag == levelOnly) continue;
        const auto id = static_cast<int32_t>(tag);
        listener.Leaving(id, y);
        const Node& n = nodes_[records_[id].node];
        const int32_t before = n.prev, after = n.next;  // places, which outlast the erasing
        records_[id].leftBeside = before < 0 ? -1 : nodes_[before].edge;
        if (after >= 0) touched_.push_back(nodes_[after].edge);
        Erase(id);
        if (before >= 0 && after >= 0) Schedule(before, after);
      }
      CrossUpTo(y);
      lastEntered_ = -1;
      for (; k < count && (events_[k] & keyMask_) == (leavingKey | 1); ++k) {
        FetchAhead(k, listener);
        const auto id = static_cast<int32_t>(events_[k] >> keyBits_);
        if (!InsertBeside(id, height)) Insert(id, height);
        lastEntered_ = id;
        touched_.push_back(id);
        const int32_t place = records_[id].node;
        const int32_t before = nodes_[place].prev, after = nodes_[place].next;
        if (before >= 0) Schedule(before, place);
        if (after >= 0) Schedule(place, after);
      }
      CrossUpTo(y);
      next = k;
    }
    listener.Changed(y, touched_);
    touched_.clear();
    previous = y;
  }
  return true;
}

}  // namespace tarvo::conversion::scanline
