// A left-to-right sweep (Shamos and Hoey): edges enter the status at their
// lexicographically smaller end and leave at the larger; each pair that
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
  // Events by value (cache-friendly sorting): at one point, ends before
  // starts, so that edges meeting end to end are never in the status at once.
  struct Event {
    Vect2D p;
    uint32_t segment;
    uint32_t isStart;
  };
  std::vector<Event> events;
  events.reserve(2 * n);
  for (size_t i = 0; i < n; ++i) {
    events.push_back(Event{segments[i].l, static_cast<uint32_t>(i), 1});
    events.push_back(Event{segments[i].r, static_cast<uint32_t>(i), 0});
  }
  std::sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
    if (a.p.x != b.p.x) return a.p.x < b.p.x;
    if (a.p.y != b.p.y) return a.p.y < b.p.y;
    return a.isStart < b.isStart;
  });

  // The status's nodes come from a pool: one allocation per edge would cost
  // more than the sweep itself.
  std::pmr::unsynchronized_pool_resource pool;
  using Status = std::pmr::set<uint32_t, BelowOrder>;
  Status status(BelowOrder{&segments}, &pool);
  std::vector<Status::iterator> place(n, status.end());
  auto meet = [&](uint32_t a, uint32_t b) {
    if (!MeetBadly(segments[a], segments[b])) return false;
    *first = std::min(segments[a].edge, segments[b].edge);
    *second = std::max(segments[a].edge, segments[b].edge);
    return true;
  };

  for (const Event& event : events) {
    const uint32_t id = event.segment;
    if (!event.isStart) {
      // Leaving: its neighbours become adjacent.
      const Status::iterator it = place[id];
      const Status::iterator after = std::next(it);
      if (it != status.begin() && after != status.end() && meet(*std::prev(it), *after)) {
        return true;
      }
      status.erase(it);
      continue;
    }
    const Status::iterator it = status.insert(id).first;
    place[id] = it;
    if (it != status.begin() && meet(*std::prev(it), id)) return true;
    const Status::iterator after = std::next(it);
    if (after != status.end() && meet(id, *after)) return true;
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
