// A left-to-right sweep (Shamos and Hoey): edges enter the status at their
// lexicographically smaller end and leave at the larger; each pair that
// becomes adjacent in the status is tested exactly. Before the leftmost
// contact point of two edges the status order is consistent, and at that
// point two edges that meet there are adjacent, so the first test that
// succeeds happens no later than there. The sweep stops at it.
//
// The events are the vertices: where one edge of a ring ends and the next
// begins, one event carries both, so a ring of n edges sorts n points, and
// an edge that passes its vertex on to the next one going the same way
// (along a monotone chain) hands it its place in the status.
#include "triangle/RingCrossing.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "triangle/ChainSweep.h"
#include "triangle/EventOrder.h"
#include "triangle/KeySort.h"
#include "triangle/MonotoneRing.h"
#include "triangle/PointOrder.h"
#include "triangle/RingView.h"
#include "triangle/RingsApart.h"
#include "triangle/StarShaped.h"
#include "triangle/SweepStatus.h"

namespace tarvo::triangle {

namespace {

using sweep::Entry;

bool LexLess(const Vect2D& p, const Vect2D& q) { return p.x < q.x || (p.x == q.x && p.y < q.y); }

// True when the two edges meet anywhere but in one shared end point.
bool MeetBadly(const Entry& a, const Entry& b, const sweep::Orientation& orient) {
  // Apart in x or in y: no contact (status neighbours far apart in y are
  // the common case).
  if (a.r.x < b.l.x || b.r.x < a.l.x) return false;
  if (std::max(a.l.y, a.r.y) < std::min(b.l.y, b.r.y)) return false;
  if (std::max(b.l.y, b.r.y) < std::min(a.l.y, a.r.y)) return false;
  // Neighbours along a ring share an end: they meet badly only by running
  // back over each other.
  const Vect2D* shared = nullptr;
  const Vect2D* ea = nullptr;
  const Vect2D* eb = nullptr;
  if (a.l == b.l) {
    shared = &a.l, ea = &a.r, eb = &b.r;
  } else if (a.l == b.r) {
    shared = &a.l, ea = &a.r, eb = &b.l;
  } else if (a.r == b.l) {
    shared = &a.r, ea = &a.l, eb = &b.r;
  } else if (a.r == b.r) {
    shared = &a.r, ea = &a.l, eb = &b.l;
  }
  if (shared != nullptr) {
    if (*ea == *eb) return true;  // the same edge twice
    if (orient(*shared, *ea, *eb) != 0) return false;
    // Collinear: overlapping when both run the same way from the shared end.
    return LexLess(*shared, *ea) == LexLess(*shared, *eb);
  }
  const int o1 = orient(a.l, a.r, b.l);
  const int o2 = orient(a.l, a.r, b.r);
  if (o1 * o2 > 0) return false;
  const int o3 = orient(b.l, b.r, a.l);
  const int o4 = orient(b.l, b.r, a.r);
  if (o3 * o4 > 0) return false;
  if (o1 == 0 && o2 == 0) {
    // Collinear: ordered along their common line lexicographically, they
    // overlap on a stretch unless one ends where (or before) the other starts.
    const Vect2D& lo = LexLess(a.l, b.l) ? b.l : a.l;
    const Vect2D& hi = LexLess(a.r, b.r) ? a.r : b.r;
    return LexLess(lo, hi);
  }
  // One contact point, and no shared end.
  return true;
}

bool Finite(const Vect2D& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

constexpr uint32_t kNoEdge = 0xFFFFFFFFu;

// Up to this many stretches whose x never turns back (three passes of
// merging), the merge reads and writes less than the radix sort's four or
// five passes; a spiral's few dozen stretches sort faster (measured).
constexpr size_t kMergedStretches = 8;

// A point where edges end or begin: the edge arriving there in list order
// and the edge leaving it (either may be missing), each with its other end.
struct Event {
  Vect2D p;
  Vect2D inFrom;
  Vect2D outTo;
  uint32_t in;
  uint32_t out;
};

Entry EntryOf(const Vect2D& p, const Vect2D& q, uint32_t edge) {
  return LexLess(p, q) ? Entry{p, q, edge} : Entry{q, p, edge};
}

// The edges arriving at an event's point and leaving it.
struct Link {
  uint32_t in;
  uint32_t out;
};

// Bits needed to write v.
int BitsOf(uint64_t v) {
  int bits = 0;
  while (v >> bits != 0) ++bits;
  return bits;
}

// The sweep over events in sweep order: event g at pointAt(g), with the
// edges linkAt(g); from and to give an edge's ends.
template <typename PointAt, typename LinkAt, typename From, typename To>
bool Sweep(size_t events, const PointAt& pointAt, const LinkAt& linkAt, const From& from,
           const To& to, size_t n, const sweep::Orientation& orient, size_t* first,
           size_t* second) {
  const auto event = [&](size_t g) {
    const Link l = linkAt(g);
    return Event{pointAt(g), l.in != kNoEdge ? from(l.in) : Vect2D{},
                 l.out != kNoEdge ? to(l.out) : Vect2D{}, l.in, l.out};
  };

  const auto meet = [&](const Entry* a, const Entry* b) {
    if (a == nullptr || b == nullptr || !MeetBadly(*a, *b, orient)) return false;
    *first = std::min(a->edge, b->edge);
    *second = std::max(a->edge, b->edge);
    return true;
  };
  sweep::Status status(n, orient);
  const auto meetNeighbours = [&](sweep::Status::Place place) {
    const Entry& e = status.At(place);
    return meet(status.BelowOf(place), &e) || meet(&e, status.AboveOf(place));
  };
  // Its neighbours become adjacent.
  const auto leave = [&](uint32_t e) {
    const sweep::Status::Place place = status.Find(e);
    if (meet(status.BelowOf(place), status.AboveOf(place))) return true;
    status.Erase(place);
    return false;
  };
  const auto enter = [&](const Entry& e) { return meetNeighbours(status.Insert(e)); };

  for (size_t g = 0; g < events;) {
    const Vect2D p = pointAt(g);
    size_t end = g + 1;
    while (end < events && pointAt(end) == p) ++end;
    if (end == g + 1) {
      // An edge leaves at its larger end, enters at its smaller.
      const Event v = event(g);
      const bool inEnds = v.in != kNoEdge && LexLess(v.inFrom, p);
      const bool outEnds = v.out != kNoEdge && LexLess(v.outTo, p);
      if (v.in != kNoEdge && v.out != kNoEdge && inEnds != outEnds) {
        // One edge passing its vertex on to the next, alone: the next takes
        // the place of the last, and until the first contact the order
        // around it stays the same.
        const sweep::Status::Place place = status.Find(inEnds ? v.in : v.out);
        status.Replace(place, inEnds ? EntryOf(p, v.outTo, v.out) : EntryOf(v.inFrom, p, v.in));
        if (meetNeighbours(place)) return true;
        g = end;
        continue;
      }
      if (v.in != kNoEdge && v.out != kNoEdge && !inEnds && !outEnds) {
        // Two edges leaving their vertex: the second stands next to the first.
        const sweep::Status::Place place = status.Insert(EntryOf(p, v.inFrom, v.in));
        if (meetNeighbours(place)) return true;
        if (meetNeighbours(status.InsertNear(place, EntryOf(p, v.outTo, v.out)))) return true;
        g = end;
        continue;
      }
    }
    // Several edges at one point (they may swap places there): the edges
    // ending here leave, then the edges starting here enter.
    for (size_t k = g; k < end; ++k) {
      const Event v = event(k);
      if (v.in != kNoEdge && LexLess(v.inFrom, p) && leave(v.in)) return true;
      if (v.out != kNoEdge && LexLess(v.outTo, p) && leave(v.out)) return true;
    }
    for (size_t k = g; k < end; ++k) {
      const Event v = event(k);
      if (v.in != kNoEdge && !LexLess(v.inFrom, p) && enter(EntryOf(v.inFrom, p, v.in))) {
        return true;
      }
      if (v.out != kNoEdge && !LexLess(v.outTo, p) && enter(EntryOf(p, v.outTo, v.out))) {
        return true;
      }
    }
    g = end;
  }
  return false;
}

}  // namespace

bool FindEdgeCrossing(const std::vector<Vect2D>& points, const std::vector<IndexedEdge>& edges,
                      size_t* first, size_t* second) {
  const size_t n = edges.size();
  const auto from = [&](size_t e) -> const Vect2D& {
    return points[static_cast<size_t>(edges[e].from)];
  };
  const auto to = [&](size_t e) -> const Vect2D& {
    return points[static_cast<size_t>(edges[e].to)];
  };
  // Every end point once: an edge's end is looked at only where the next
  // edge does not start.
  double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  bool integers = true;
  for (size_t e = 0; e < n; ++e) {
    const bool joined = e + 1 < n && edges[e].to == edges[e + 1].from;
    for (const Vect2D* p : {&from(e), joined ? nullptr : &to(e)}) {
      if (p == nullptr) continue;
      if (!Finite(*p)) {
        // The first edge that has it: the one before when it ends there.
        *first = *second = p == &from(e) && e > 0 && edges[e - 1].to == edges[e].from ? e - 1 : e;
        return true;
      }
      if (e == 0 && p == &from(e)) xmin = xmax = p->x, ymin = ymax = p->y;
      xmin = std::min(xmin, p->x), xmax = std::max(xmax, p->x);
      ymin = std::min(ymin, p->y), ymax = std::max(ymax, p->y);
      integers &= sweep::Orientation::Integral(p->x) & sweep::Orientation::Integral(p->y);
    }
  }
  const bool plain = sweep::Orientation::PlainSuits(xmin, xmax, ymin, ymax, integers);
  const sweep::Orientation orient(plain);
  const auto usable = [&](size_t e) { return !(from(e) == to(e)); };

  // Runs of edges that follow one another end to start share their
  // vertices' events; a run that comes back to its start is a ring. Each
  // event is handed to add with its point and its two edges.
  const auto eachEvent = [&](auto&& add) {
    for (size_t i = 0; i < n;) {
      if (!usable(i)) {
        ++i;
        continue;
      }
      size_t j = i;
      while (j + 1 < n && usable(j + 1) && edges[j].to == edges[j + 1].from) ++j;
      const bool closed = edges[j].to == edges[i].from;
      for (size_t k = i; k <= j; ++k) {
        const size_t in = k > i ? k - 1 : (closed ? j : kNoEdge);
        add(from(k), static_cast<uint32_t>(in), static_cast<uint32_t>(k));
      }
      if (!closed) add(to(j), static_cast<uint32_t>(j), kNoEdge);
      i = j + 1;
    }
  };
  if (plain) {
    // Device integers, every run a ring (as RingsCross hands them over):
    // event e starts edge e, and the point itself, as its offsets from the
    // lower left corner side by side, above e, is an exact key that gives
    // the point back.
    const int ybits = BitsOf(static_cast<uint64_t>(ymax - ymin));
    const int xbits = BitsOf(static_cast<uint64_t>(xmax - xmin));
    const int ebits = BitsOf(n);
    if (xbits + ybits + ebits <= 64) {
      const std::unique_ptr<uint64_t[]> buffer(new uint64_t[2 * n]);
      uint64_t* words = buffer.get();
      // A ring ends where its last edge comes back to the first point
      // (RingsCross repeats the first point rather than its index).
      bool closed = true;
      for (size_t i = 0; i < n && closed;) {
        size_t j = i;
        while (j + 1 < n && usable(j + 1) && edges[j].to == edges[j + 1].from) ++j;
        closed = usable(i) && to(j) == from(i);
        for (size_t k = i; k <= j; ++k) {
          const Vect2D& p = from(k);
          const uint64_t key =
              (static_cast<uint64_t>(p.x - xmin) << ybits) | static_cast<uint64_t>(p.y - ymin);
          words[k] = key << ebits | k;
        }
        i = j + 1;
      }
      if (closed) {
        uint64_t* sorted = words;
        if (CountStretches(words, n, ybits + ebits, kMergedStretches) <= kMergedStretches) {
          MergeStretches(words, words + n, n, ybits + ebits);
        } else {
          sorted = SortWords(words, words + n, n, xbits + ybits + ebits);
        }
        const uint64_t emask = (uint64_t{1} << ebits) - 1;
        const uint64_t ymask = (uint64_t{1} << ybits) - 1;
        return Sweep(
            n,
            [&](size_t g) {
              const uint64_t key = sorted[g] >> ebits;
              return Vect2D(xmin + static_cast<double>(key >> ybits),
                            ymin + static_cast<double>(key & ymask));
            },
            [&](size_t g) {
              const uint32_t e = static_cast<uint32_t>(sorted[g] & emask);
              if (e > 0 && edges[e - 1].to == edges[e].from) return Link{e - 1, e};
              // The first edge of its ring: the ring's last edge arrives. Each
              // ring is walked once (twice where its start shares a point).
              uint32_t last = e;
              while (last + 1 < n && edges[last].to == edges[last + 1].from) ++last;
              return Link{last, e};
            },
            from, to, n, orient, first, second);
      }
    }
  }
  std::vector<Link> links;
  std::vector<Vect2D> at;
  links.reserve(n);
  at.reserve(n);
  eachEvent([&](const Vect2D& p, uint32_t in, uint32_t out) {
    links.push_back(Link{in, out});
    at.push_back(p);
  });
  // Events in sweep order, each with its point; the other ends are read
  // from the points when needed. Rings that keep the sweep busy are not
  // star-shaped, and their sorted vertices mostly lie near one another
  // along the rings: those reads cost less than a copy twice the size
  // (measured at a million vertices).
  struct Placed {
    Vect2D p;
    Link link;
  };
  std::vector<Placed> placed;
  {
    const std::vector<uint32_t> order = PointOrder(at);
    placed.reserve(order.size());
    for (const uint32_t i : order) placed.push_back(Placed{at[i], links[i]});
  }
  std::vector<Vect2D>().swap(at);
  std::vector<Link>().swap(links);
  return Sweep(
      placed.size(), [&](size_t g) { return placed[g].p; },
      [&](size_t g) { return placed[g].link; }, from, to, n, orient, first, second);
}

namespace {

// Whether one of the shortcuts shows the ring simple: round a point of its
// kernel, as two chains side by side, or by a sweep over its chains; each
// is cheaper than the next where it holds, and fails fast where it does not.
bool ShownSimple(const Vect2D* points, size_t size) {
  if (star::ShownSimple(points, size)) return true;
  RingView ring;
  return ReadRing(points, size, ring) && (monotone::ShownSimple(ring) || chains::ShownSimple(ring));
}

// One ring among others: its first edge, and its points.
struct RingSpan {
  size_t firstEdge;
  size_t firstPoint;
  size_t points;
};

// Up to this many edges, a ring on its own is tested pair by pair.
constexpr size_t kPairedRing = 8;

// Whether the edges of one ring, edges[ring.firstEdge .. end), meet badly.
bool CrossesAlone(const std::vector<Vect2D>& points, const std::vector<IndexedEdge>& edges,
                  const RingSpan& ring, size_t end) {
  const auto entry = [&](size_t e) {
    return EntryOf(points[static_cast<size_t>(edges[e].from)],
                   points[static_cast<size_t>(edges[e].to)], static_cast<uint32_t>(e));
  };
  if (end - ring.firstEdge <= kPairedRing) {
    const sweep::Orientation exact(false);
    for (size_t i = ring.firstEdge; i < end; ++i) {
      for (size_t j = i + 1; j < end; ++j) {
        if (MeetBadly(entry(i), entry(j), exact)) return true;
      }
    }
    return false;
  }
  if (ShownSimple(points.data() + ring.firstPoint, ring.points)) return false;
  const std::vector<IndexedEdge> own(edges.begin() + static_cast<std::ptrdiff_t>(ring.firstEdge),
                                     edges.begin() + static_cast<std::ptrdiff_t>(end));
  size_t a = 0, b = 0;
  return FindEdgeCrossing(points, own, &a, &b);
}

}  // namespace

bool RingsCross(const std::vector<Vect2D>& points, const std::vector<int32_t>& ringSizes,
                EdgePair* found) {
  if (ringSizes.size() == 1 && ringSizes[0] >= 1 &&
      static_cast<size_t>(ringSizes[0]) <= points.size() &&
      ShownSimple(points.data(), static_cast<size_t>(ringSizes[0]))) {
    return false;
  }
  std::vector<IndexedEdge> edges;
  edges.reserve(points.size());
  std::vector<RingSpan> spans;
  size_t start = 0;
  for (int32_t size : ringSizes) {
    if (size < 1 || static_cast<size_t>(size) > points.size() - start) break;
    const size_t end = start + static_cast<size_t>(size);
    const size_t first = edges.size();
    size_t previous = start;
    for (size_t i = start + 1; i < end; ++i) {
      if (points[i] == points[previous]) continue;
      edges.push_back({static_cast<int32_t>(previous), static_cast<int32_t>(i)});
      previous = i;
    }
    if (!(points[previous] == points[start])) {
      edges.push_back({static_cast<int32_t>(previous), static_cast<int32_t>(start)});
    }
    if (edges.size() > first) spans.push_back(RingSpan{first, start, static_cast<size_t>(size)});
    start = end;
  }
  if (spans.size() > 1) {
    // Rings apart from one another cross only by themselves. One that does
    // goes to the test of all, which names the same edges as ever.
    std::vector<size_t> ringStarts(spans.size());
    for (size_t r = 0; r < spans.size(); ++r) ringStarts[r] = spans[r].firstEdge;
    if (RingsApart(points, edges, ringStarts)) {
      bool alone = false;
      for (size_t r = 0; r < spans.size() && !alone; ++r) {
        const size_t end = r + 1 < spans.size() ? spans[r + 1].firstEdge : edges.size();
        alone = CrossesAlone(points, edges, spans[r], end);
      }
      if (!alone) return false;
    }
  }
  size_t a = 0, b = 0;
  if (!FindEdgeCrossing(points, edges, &a, &b)) return false;
  if (found != nullptr) {
    *found = EdgePair{
        {points[static_cast<size_t>(edges[a].from)], points[static_cast<size_t>(edges[a].to)]},
        {points[static_cast<size_t>(edges[b].from)], points[static_cast<size_t>(edges[b].to)]}};
  }
  return true;
}

bool RingsCross(const std::vector<Vect2D>& points, const std::vector<int32_t>& ringSizes) {
  return RingsCross(points, ringSizes, nullptr);
}

}  // namespace tarvo::triangle
