// A left-to-right sweep (Shamos and Hoey): edges enter the status at their
// lexicographically smaller end and leave at the larger (a monotone chain of
// ring edges enters once and passes from edge to edge); each pair that
// becomes adjacent in the status is tested exactly. Before the leftmost
// contact point of two edges the status order is consistent, and at that
// point two edges that meet there are adjacent, so the first test that
// succeeds happens no later than there. The sweep stops at it.
#include "triangle/RingCrossing.h"

#include <algorithm>
#include <cmath>
#include <memory_resource>
#include <set>

#include "triangle/ExactPredicates.h"
#include "triangle/PointOrder.h"

namespace tarvo::triangle {

namespace {

bool LexLess(const Vect2D& p, const Vect2D& q) { return p.x < q.x || (p.x == q.x && p.y < q.y); }

struct Segment {
  Vect2D l;  // lexicographically smaller end
  Vect2D r;
  size_t edge;  // position in the caller's edge list
};

// True when the two segments meet anywhere but in one shared end point.
bool MeetBadly(const Segment& a, const Segment& b) {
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
    if (exact::Orient(*shared, *ea, *eb) != 0) return false;
    // Collinear: overlapping when both run the same way from the shared end.
    return LexLess(*shared, *ea) == LexLess(*shared, *eb);
  }
  const int o1 = exact::Orient(a.l, a.r, b.l);
  const int o2 = exact::Orient(a.l, a.r, b.r);
  if (o1 * o2 > 0) return false;
  const int o3 = exact::Orient(b.l, b.r, a.l);
  const int o4 = exact::Orient(b.l, b.r, a.r);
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

// "a lies below b" along the sweep while both are in the status.
struct BelowOrder {
  const std::vector<Segment>* segments;
  bool operator()(uint32_t ia, uint32_t ib) const {
    if (ia == ib) return false;
    const Segment& a = (*segments)[ia];
    const Segment& b = (*segments)[ib];
    if (LexLess(b.l, a.l)) {
      int o = exact::Orient(b.l, b.r, a.l);
      if (o == 0) o = exact::Orient(b.l, b.r, a.r);
      if (o != 0) return o < 0;
    } else {
      int o = exact::Orient(a.l, a.r, b.l);
      if (o == 0) o = exact::Orient(a.l, a.r, b.r);
      if (o != 0) return o > 0;
    }
    return ia < ib;
  }
};

bool Finite(const Vect2D& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

}  // namespace

bool FindEdgeCrossing(const std::vector<Vect2D>& points, const std::vector<IndexedEdge>& edges,
                      size_t* first, size_t* second) {
  std::vector<Segment> segments;
  segments.reserve(edges.size());
  for (size_t e = 0; e < edges.size(); ++e) {
    const Vect2D& p = points[static_cast<size_t>(edges[e].from)];
    const Vect2D& q = points[static_cast<size_t>(edges[e].to)];
    if (!Finite(p) || !Finite(q)) {
      *first = *second = e;
      return true;
    }
    if (p == q) continue;
    segments.push_back(LexLess(p, q) ? Segment{p, q, e} : Segment{q, p, e});
  }
  const size_t n = segments.size();

  // Runs of consecutive edges (in list order, end to start) that all head
  // the same way lexicographically form monotone chains. The status holds
  // chains, each standing for its current edge, so a chain's edges follow
  // one another without leaving and entering the status again.
  std::vector<uint32_t> chainStart;  // first segment of each chain
  for (size_t i = 0; i < n; ++i) {
    bool joins = false;
    if (i > 0) {
      const IndexedEdge& prev = edges[segments[i - 1].edge];
      const IndexedEdge& cur = edges[segments[i].edge];
      const bool prevUp = segments[i - 1].l == points[prev.from];
      const bool curUp = segments[i].l == points[cur.from];
      joins = prev.to == cur.from && prevUp == curUp;
    }
    if (!joins) chainStart.push_back(static_cast<uint32_t>(i));
  }
  const size_t chains = chainStart.size();
  chainStart.push_back(static_cast<uint32_t>(n));
  // Edges of chain c are segments chainStart[c] .. chainStart[c+1]-1, in
  // sweep order forwards when the chain heads up, backwards otherwise.
  std::vector<uint8_t> up(chains);
  for (size_t c = 0; c < chains; ++c) {
    const Segment& first = segments[chainStart[c]];
    up[c] = first.l == points[edges[first.edge].from] ? 1 : 0;
  }
  auto nth = [&](size_t c, uint32_t k) {
    return up[c] ? chainStart[c] + k : chainStart[c + 1] - 1 - k;
  };

  // Events by value (cache-friendly sorting). At one point: chains ending
  // there, then chains passing on to their next edge, then chains starting,
  // so that edges meeting end to end are never in the status at once.
  enum : uint32_t { kEnd = 0, kAdvance = 1, kStart = 2 };
  struct Event {
    Vect2D p;
    uint32_t chain;
    uint32_t kind;
  };
  // Built by kind, then chain; a stable sort by point keeps that order
  // among the events at one point.
  std::vector<Event> byKind;
  byKind.reserve(n + chains);
  for (size_t c = 0; c < chains; ++c) {
    const uint32_t length = chainStart[c + 1] - chainStart[c];
    byKind.push_back(Event{segments[nth(c, length - 1)].r, static_cast<uint32_t>(c), kEnd});
  }
  for (size_t c = 0; c < chains; ++c) {
    const uint32_t length = chainStart[c + 1] - chainStart[c];
    for (uint32_t k = 1; k < length; ++k) {
      byKind.push_back(Event{segments[nth(c, k)].l, static_cast<uint32_t>(c), kAdvance});
    }
  }
  for (size_t c = 0; c < chains; ++c) {
    byKind.push_back(Event{segments[nth(c, 0)].l, static_cast<uint32_t>(c), kStart});
  }
  std::vector<Vect2D> at(byKind.size());
  for (size_t i = 0; i < byKind.size(); ++i) at[i] = byKind[i].p;
  const std::vector<uint32_t> order = PointOrder(at);
  std::vector<Event> events(byKind.size());
  for (size_t i = 0; i < order.size(); ++i) events[i] = byKind[order[i]];

  // current[c]: the segment chain c stands for. The status's nodes come from
  // a pool: one allocation per chain would cost more than the sweep.
  std::vector<uint32_t> current(chains, 0);
  std::vector<uint32_t> step(chains, 0);
  struct ChainOrder {
    const std::vector<uint32_t>* current;
    BelowOrder below;
    bool operator()(uint32_t a, uint32_t b) const {
      if (a == b) return false;
      const uint32_t sa = (*current)[a], sb = (*current)[b];
      // below is a strict total order on distinct segments (ties go by
      // position), so one call decides.
      if (sa == sb) return a < b;
      return below(sa, sb);
    }
  };
  std::pmr::unsynchronized_pool_resource pool;
  using Status = std::pmr::set<uint32_t, ChainOrder>;
  Status status(ChainOrder{&current, BelowOrder{&segments}}, &pool);
  std::vector<Status::iterator> place(chains, status.end());
  auto meet = [&](uint32_t a, uint32_t b) {
    const uint32_t sa = current[a], sb = current[b];
    if (!MeetBadly(segments[sa], segments[sb])) return false;
    *first = std::min(segments[sa].edge, segments[sb].edge);
    *second = std::max(segments[sa].edge, segments[sb].edge);
    return true;
  };
  auto meetNeighbours = [&](Status::iterator it) {
    if (it != status.begin() && meet(*std::prev(it), *it)) return true;
    const Status::iterator after = std::next(it);
    return after != status.end() && meet(*it, *after);
  };

  auto leave = [&](uint32_t c) {
    // Its neighbours become adjacent.
    const Status::iterator it = place[c];
    const Status::iterator after = std::next(it);
    if (it != status.begin() && after != status.end() && meet(*std::prev(it), *after)) {
      return true;
    }
    status.erase(it);
    return false;
  };
  auto enter = [&](uint32_t c) {
    const Status::iterator it = status.insert(c).first;
    place[c] = it;
    return meetNeighbours(it);
  };
  for (size_t g = 0; g < events.size();) {
    size_t end = g + 1;
    while (end < events.size() && events[end].p == events[g].p) ++end;
    if (end == g + 1 && events[g].kind == kAdvance) {
      // A chain passing a vertex of its own, alone: its next edge takes the
      // place of the last, and until the first contact the order around it
      // stays the same.
      const uint32_t c = events[g].chain;
      current[c] = nth(c, ++step[c]);
      if (meetNeighbours(place[c])) return true;
      g = end;
      continue;
    }
    // Several chains at one point (they may swap places there): the edges
    // ending here leave, then the edges starting here enter.
    for (size_t k = g; k < end; ++k) {
      if (events[k].kind != kStart && leave(events[k].chain)) return true;
    }
    for (size_t k = g; k < end; ++k) {
      const uint32_t c = events[k].chain;
      if (events[k].kind == kEnd) continue;
      current[c] = events[k].kind == kStart ? nth(c, 0) : nth(c, ++step[c]);
      if (enter(c)) return true;
    }
    g = end;
  }
  return false;
}

bool RingsCross(const std::vector<Vect2D>& points, const std::vector<int32_t>& ringSizes,
                EdgePair* found) {
  std::vector<IndexedEdge> edges;
  edges.reserve(points.size());
  size_t start = 0;
  for (int32_t size : ringSizes) {
    if (size < 1 || static_cast<size_t>(size) > points.size() - start) break;
    const size_t end = start + static_cast<size_t>(size);
    size_t previous = start;
    for (size_t i = start + 1; i < end; ++i) {
      if (points[i] == points[previous]) continue;
      edges.push_back({static_cast<int32_t>(previous), static_cast<int32_t>(i)});
      previous = i;
    }
    if (!(points[previous] == points[start])) {
      edges.push_back({static_cast<int32_t>(previous), static_cast<int32_t>(start)});
    }
    start = end;
  }
  size_t a = 0, b = 0;
  if (!FindEdgeCrossing(points, edges, &a, &b)) return false;
  if (found != nullptr) {
    *found = EdgePair{{points[static_cast<size_t>(edges[a].from)],
                       points[static_cast<size_t>(edges[a].to)]},
                      {points[static_cast<size_t>(edges[b].from)],
                       points[static_cast<size_t>(edges[b].to)]}};
  }
  return true;
}

bool RingsCross(const std::vector<Vect2D>& points, const std::vector<int32_t>& ringSizes) {
  return RingsCross(points, ringSizes, nullptr);
}

}  // namespace tarvo::triangle
