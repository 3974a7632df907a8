// Constraint recovery without flips: the triangles that a missing segment
// crosses are cut out, and the two pseudo-polygons on either side of it are
// triangulated again, each by the vertex whose circle with the base edge
// holds no other (a constrained Delaunay fill). Every step removes at least
// one crossing, so the recovery cannot loop.
#include <algorithm>
#include <utility>

#include "triangle/ExactPredicates.h"
#include "triangle/Except.h"
#include "triangle/cdt/BaseCircle.h"
#include "triangle/cdt/Cdt.h"
#include "triangle/cdt/Mesh.h"

namespace tarvo::triangle::cdt {

namespace {

// The first segments recovered after the insertion, by the walk: where at
// least one in kCavityShare of them needs a cavity cut out (thin spikes,
// random reflex chains: every second or third), the refills leave almost
// no edge as a pass over the mesh would find it before them, and the rest
// go by the walk as well; otherwise the pass below serves them.
constexpr size_t kProbe = 256;
constexpr size_t kCavityShare = 4;

}  // namespace

void Mesh::RecoverAll(const std::vector<IndexedEdge>& segments) {
  const size_t n = segments.size();
  if (recovered_ >= n) return;
  // The walk round a segment's start would wait for the start's triangle
  // and then for its record: both are fetched ahead, the triangle some
  // segments before, its record a few before where `walks` says that
  // segment will take the walk. Inlined by force: GCC drops a call that
  // only fetches.
  constexpr size_t kAheadTriangle = 16, kAheadRecord = 8;
  const auto fetchAhead = [&](size_t i, size_t end, auto&& walks) __attribute__((always_inline)) {
    if (i + kAheadTriangle < end) {
      __builtin_prefetch(&vertexTriangle_[segments[i + kAheadTriangle].from]);
    }
    if (i + kAheadRecord < end) {
      const IndexedEdge& ahead = segments[i + kAheadRecord];
      const int32_t t = vertexTriangle_[ahead.from];
      if (t >= 0 && walks(ahead)) __builtin_prefetch(&tris_[t]);
    }
  };
  // Segments by the walk round each start. Returns how many needed a cavity
  // (the walk counts the triangles it cuts out as work).
  const auto walkEach = [&](size_t begin, size_t end) {
    size_t cavities = 0;
    for (size_t i = begin; i < end; ++i) {
      fetchAhead(i, end, [](const IndexedEdge&) { return true; });
      const IndexedEdge& s = segments[i];
      if (s.from == s.to) continue;
      const int64_t before = work_;
      Recover(s.from, s.to);
      if (work_ != before) ++cavities;
    }
    return cavities;
  };
  const size_t probeEnd = std::min(n, recovered_ + kProbe);
  const size_t cavities = walkEach(recovered_, probeEnd);
  if (kCavityShare * cavities >= probeEnd - recovered_) {
    walkEach(probeEnd, n);
    recovered_ = n;
    return;
  }
  recovered_ = probeEnd;
  // Most segments are edges already. Walking round each one's start to see
  // would wait, in a mesh larger than the cache, for triangles scattered
  // over it; instead one pass over the triangles in memory order finds the
  // edges that are segments, by each vertex's outgoing segment (the last,
  // where rings touch at a vertex: the others are left to the walk), and
  // keeps each with the edge across it, so that fixing it later reads no
  // triangle. The segments' ends are a table of their own: the pass looks
  // up every corner of every triangle there, in scattered order.
  std::vector<int32_t> to(points_.size(), -1);
  for (size_t i = recovered_; i < n; ++i) {
    const IndexedEdge& s = segments[i];
    if (s.from != s.to) to[s.from] = s.to;
  }
  struct Found {
    EdgeRef edge = kNone;  // from -> to, in the mesh as the pass found it
    EdgeRef twin = kNone;
  };
  std::vector<Found> found(points_.size());
  const int32_t triangles = TriangleCount();
  for (int32_t t = 0; t < triangles; ++t) {
    const Triangle& tri = tris_[t];
    flags_[t] &= static_cast<uint8_t>(~kRefilled);
    for (int k = 0; k < 3; ++k) {
      if (to[tri.v[k]] == tri.v[Next(k)]) found[tri.v[k]] = Found{Ref(t, k), tri.nb[k]};
    }
  }
  // In segment order, as the walk went: a segment whose edge is as the pass
  // found it (neither side filled anew by the recovery of an earlier one)
  // is fixed there; any other goes by the walk, its start's triangle and
  // record fetched ahead.
  for (size_t i = recovered_; i < n; ++i) {
    fetchAhead(i, n, [&](const IndexedEdge& ahead) {
      return found[ahead.from].edge == kNone || to[ahead.from] != ahead.to;
    });
    const IndexedEdge& s = segments[i];
    if (s.from == s.to) continue;
    const Found& o = found[s.from];
    if (to[s.from] == s.to && o.edge != kNone && (flags_[Tri(o.edge)] & kRefilled) == 0 &&
        (o.twin == kNone || (flags_[Tri(o.twin)] & kRefilled) == 0)) {
      FixEdge(Tri(o.edge), Slot(o.edge), o.twin);
      continue;
    }
    Recover(s.from, s.to);
  }
  recovered_ = n;
}

void Mesh::FixEdge(int32_t t, int k, EdgeRef twin) {
  // Given before: two rings share this edge (or one runs back over it).
  if (Fixed(t, k)) {
    const Vect2D& a = P(V(t, k));
    const Vect2D& b = P(V(t, Next(k)));
    throw SegmentsMeet{{a, b}, {b, a}};
  }
  SetFixed(t, k, true);
  if (twin != kNone) SetFixed(Tri(twin), Slot(twin), true);
}

void Mesh::Recover(int32_t a, int32_t b) {
  const Vect2D& pa = P(a);
  const Vect2D& pb = P(b);
  // Round a: either b is a neighbour (the segment is an edge: fixed), or
  // the triangle whose opposite edge the segment leaves through starts the
  // walk. Both are looked for in one round: no triangle at a holds the
  // segment's direction strictly inside while a-b is an edge. Every vertex
  // ends some segment, so one lying on this segment (a neighbour of a on
  // the line towards b, or one met further on) is a T-junction. The round
  // turns towards the segment's direction as the first triangle shows it:
  // clockwise where its corner r lies left of the segment, the other way
  // otherwise (the spikes of a star leave their tip close beside the
  // segment that came in, the long way round from it counter-clockwise).
  // Each step keeps one vertex's side of the segment: the next triangle's
  // r is this one's l counter-clockwise, its l this one's r clockwise.
  int32_t t = vertexTriangle_[a];
  if (t < 0) TARVO_THROW_INTER("Constraint at a vertex not in the mesh");
  const int32_t t0 = t;
  int k = CornerOf(t, a);
  int32_t start = -1;
  constexpr int kUnknown = 2;
  int orR = kUnknown, orL = kUnknown;
  bool clockwise = false;
  do {
    const int32_t r = V(t, Next(k)), l = V(t, Prev(k));
    if (r == b) {
      FixEdge(t, k, Nb(t, k));
      return;
    }
    if (l == b) {
      FixEdge(t, Prev(k), Nb(t, Prev(k)));
      return;
    }
    if (orR == kUnknown) orR = exact::Orient(pa, pb, P(r));
    if (orR == 0 && r < box_) {
      const Vect2D d = P(r) - pa, e = pb - pa;
      if (d.x * e.x + d.y * e.y > 0) throw SegmentsMeet{{pa, pb}, {P(r), P(r)}};
    }
    if (orL == kUnknown) orL = exact::Orient(pa, pb, P(l));
    if (orR < 0 && orL > 0) {
      start = t;
      break;
    }
    if (t == t0) clockwise = orR > 0;
    if (clockwise) {
      const EdgeRef e = Nb(t, k);  // a -> r
      if (e == kNone) break;
      t = Tri(e);
      k = Next(Slot(e));
      orL = orR;
      orR = kUnknown;
    } else {
      const EdgeRef e = Nb(t, Prev(k));  // l -> a
      if (e == kNone) break;
      t = Tri(e);
      k = Slot(e);
      orR = orL;
      orL = kUnknown;
    }
  } while (t != t0);
  if (start < 0) TARVO_THROW_INTER("Constraint leaves no triangle at its start");

  // The walk marks the crossed triangles (the refill clears the marks; a
  // throw abandons the mesh) and keeps each side's edges that it does not
  // cross, in its own order, so that the refill needs no table: each edge
  // of a side's sequence (below) is one of them. Only where an uncrossed
  // edge has both sides cut out (the triangles fold round it) is that not
  // so; the table sorts it out then.
  crossed_.clear();
  left_.clear();
  right_.clear();
  rim_[0].clear();
  rim_[1].clear();
  const auto keepRim = [&](int side, int32_t tri, int slot) __attribute__((always_inline)) {
    rim_[side].push_back(RimEdge{Nb(tri, slot), Fixed(tri, slot)});
  };
  int32_t r = V(start, Next(k)), l = V(start, Prev(k));
  right_.push_back(r);
  left_.push_back(l);
  crossed_.push_back(start);
  flags_[start] |= kInCavity;
  keepRim(0, start, Prev(k));  // l -> a
  keepRim(1, start, k);        // a -> r
  int32_t cur = start;
  int e = Next(k);  // the edge r -> l of cur, crossed next
  const int64_t limit = static_cast<int64_t>(TriangleCount()) + 4;
  for (int64_t steps = 0;; ++steps) {
    if (steps > limit) TARVO_THROW_INTER("Constraint walk does not end");
    if (Fixed(cur, e)) throw SegmentsMeet{{pa, pb}, {P(r), P(l)}};
    const EdgeRef across = Nb(cur, e);
    if (across == kNone) TARVO_THROW_INTER("Constraint walk left the box");
    // u = (l, r, w), its edge j running l -> r.
    const int32_t u = Tri(across);
    const int j = Slot(across);
    const int32_t w = V(u, Prev(j));
    // One of u's other neighbours is crossed next, the other borders the
    // cavity: the refill reads and relinks both.
    __builtin_prefetch(&tris_[Tri(std::max(Nb(u, Next(j)), 0))]);
    __builtin_prefetch(&tris_[Tri(std::max(Nb(u, Prev(j)), 0))]);
    crossed_.push_back(u);
    flags_[u] |= kInCavity;
    cur = u;
    if (w == b) {
      keepRim(1, u, Next(j));  // r -> b
      keepRim(0, u, Prev(j));  // b -> l
      break;
    }
    const int o = exact::Orient(pa, pb, P(w));
    if (o == 0) throw SegmentsMeet{{pa, pb}, {P(w), P(w)}};
    if (o > 0) {
      keepRim(0, u, Prev(j));  // w -> l
      left_.push_back(w);
      l = w;
      e = Next(j);  // r -> w
    } else {
      keepRim(1, u, Next(j));  // r -> w
      right_.push_back(w);
      r = w;
      e = Prev(j);  // w -> l
    }
  }
  work_ += static_cast<int64_t>(crossed_.size());
  RetriangulateAlong(a, b);
}

void Mesh::RetriangulateAlong(int32_t a, int32_t b) {
  if (crossed_.size() == 2) {
    // One edge crossed, the usual case: the two triangles take the segment
    // as their diagonal, corner for corner and link for link as the refill
    // below makes them.
    const int32_t s = crossed_[0], u = crossed_[1];
    const int32_t l = left_[0], r = right_[0];
    const RimEdge la = rim_[0][0], bl = rim_[0][1];
    const RimEdge ar = rim_[1][0], rb = rim_[1][1];
    // t = (p, q, o): edge 2 is o -> p, edge 1 is q -> o.
    auto refill = [this](int32_t t, int32_t p, int32_t q, int32_t o, RimEdge edge2, RimEdge edge1) {
      Set(t, p, q, o);
      flags_[t] = kRefilled;
      Link(t, 2, edge2.across);
      SetFixed(t, 2, edge2.fixed);
      Link(t, 1, edge1.across);
      SetFixed(t, 1, edge1.fixed);
    };
    refill(s, a, b, l, la, bl);
    refill(u, b, a, r, rb, ar);
    Link(s, 0, Ref(u, 0));
    SetFixed(s, 0, true);
    SetFixed(u, 0, true);
    return;
  }

  // Each side is a pseudo-polygon whose sequence runs from one end of the
  // segment over the side's chain to the other (left: a, L..., b; right: b,
  // R... reversed, a). A chain may visit a vertex twice, around an inner
  // edge of the cavity that juts into the side: the crossed triangles fold
  // round it, and it comes back as two neighbouring entries of the
  // sequence, once in each direction. Such an edge has both ends on its
  // side, and that chain visits one of them twice: a short chain that
  // visits no vertex twice does not fold, which it shows without a look at
  // the triangles across (scattered in a large mesh). Longer chains (rare;
  // comparing their pairs would cost more) are told by the marks of the
  // triangles across the rim.
  constexpr size_t kShortChain = 16;
  const auto revisits = [](const std::vector<int32_t>& chain) {
    // Vertices that differ in their low six bits differ: only where two
    // share them (rare along a ring's run of indices) are pairs compared.
    uint64_t seen = 0;
    bool shared = false;
    for (const int32_t v : chain) {
      const uint64_t bit = uint64_t{1} << (v & 63);
      shared |= (seen & bit) != 0;
      seen |= bit;
    }
    if (!shared) return false;
    for (size_t i = 1; i < chain.size(); ++i) {
      for (size_t j = 0; j < i; ++j) {
        if (chain[i] == chain[j]) return true;
      }
    }
    return false;
  };
  bool folds = false;
  if (left_.size() <= kShortChain && right_.size() <= kShortChain) {
    folds = revisits(left_) || revisits(right_);
  } else {
    for (const std::vector<RimEdge>& side : rim_) {
      for (const RimEdge& e : side) {
        if (e.across != kNone && (flags_[Tri(e.across)] & kInCavity) != 0) folds = true;
      }
    }
  }
  seq_[0].clear();
  seq_[0].push_back(a);
  for (int32_t v : left_) seq_[0].push_back(v);
  seq_[0].push_back(b);
  seq_[1].clear();
  seq_[1].push_back(b);
  for (size_t i = right_.size(); i-- > 0;) seq_[1].push_back(right_[i]);
  seq_[1].push_back(a);
  std::reverse(rim_[1].begin(), rim_[1].end());  // into the sequence's order

  // Where the triangles fold, the rim goes into a table instead: directed
  // edges of the crossed triangles whose twin lies outside, with what lies
  // across and whether that edge is fixed; the inner edges meet their twins
  // there.
  EdgeTable& table = edges_;
  if (folds) {
    table.Reset(2 * crossed_.size() + 4);
    for (int32_t t : crossed_) {
      for (int k = 0; k < 3; ++k) {
        const EdgeRef u = Nb(t, k);
        if (u != kNone && (flags_[Tri(u)] & kInCavity) != 0) continue;
        table.Put(EdgeTable::Key(V(t, k), V(t, Next(k))), u, Fixed(t, k) ? 1 : 0, EdgeTable::kRim);
      }
    }
  }

  // Fill each side from its base edge down, by the chain vertex whose
  // circle with the base holds no other; each job's base edge is linked to
  // the triangle above it (or, at the top, to the other side). A job whose
  // range holds one edge only links it: the edge runs p1 -> p0 in the
  // parent. A rim edge gets back what lay across it; an inner edge meets
  // its twin from the other visit.
  const auto linkFolded = [&](int side, uint32_t lo, int32_t parent, int slot) {
    const int32_t p0 = seq_[side][lo], p1 = seq_[side][lo + 1];
    EdgeTable::Entry* e = table.Find(EdgeTable::Key(p1, p0));
    if (e != nullptr && e->kind == EdgeTable::kRim) {
      Link(parent, slot, e->a);
      SetFixed(parent, slot, e->b != 0);
      return;
    }
    EdgeTable::Entry* twin = table.Find(EdgeTable::Key(p0, p1));
    if (twin != nullptr && twin->kind == EdgeTable::kPending) {
      Link(parent, slot, twin->a);
      twin->kind = EdgeTable::kRim;  // used up; never matched again
      twin->a = kNone;
      return;
    }
    table.Put(EdgeTable::Key(p1, p0), Ref(parent, slot), 0, EdgeTable::kPending);
  };
  const auto linkEdge = [&](int side, uint32_t lo, int32_t parent, int slot)
                            __attribute__((always_inline)) {
    if (folds) {
      linkFolded(side, lo, parent, slot);
      return;
    }
    const RimEdge& rim = rim_[side][lo];
    Link(parent, slot, rim.across);
    SetFixed(parent, slot, rim.fixed);
  };
  // The triangles are taken in the order of a walk down the jobs, the part
  // at the range's start first. A job of one edge is linked at once, and
  // the walk goes on into the one part that holds more (a fan has one at
  // every step); the stack keeps only the later part where both do.
  size_t used = 0;
  int32_t top[2] = {-1, -1};
  for (int side = 0; side < 2; ++side) {
    const std::vector<int32_t>& q = seq_[side];
    if (q.size() < 3) TARVO_THROW_INTER("Cavity side without a vertex");
    jobs_.clear();
    Job j{0, static_cast<uint32_t>(q.size() - 1), -1, 0};
    for (;;) {
      const int32_t p0 = q[j.lo], p1 = q[j.hi];
      // The circles through the base on the chain's side shrink as the
      // scan moves to a vertex inside, so whichever vertex it starts from
      // it ends on the circle that holds none; of the vertices on that
      // circle it keeps the first in the sequence. The sides are mostly
      // fans, each triangle's apex next to an end of its range, on the end
      // where its parent's was (the part beside a parent's apex at the
      // range's start is the parent's right-hand job, slot 1): the scan
      // starts there and seldom moves.
      uint32_t c = j.lo + 1;
      if (c + 1 < j.hi) {
        const uint32_t guess = j.slot == 1 ? c : j.hi - 1;
        BaseCircle circle(P(p0), P(p1));
        c = guess;
        circle.Through(P(q[c]));
        const auto scan = [&](uint32_t from, uint32_t to) __attribute__((always_inline)) {
          for (uint32_t i = from; i < to; ++i) {
            const int in = circle.InCircle(P(q[i]));
            if (in > 0 || (in == 0 && i < c)) {
              c = i;
              circle.Through(P(q[c]));
            }
          }
        };
        scan(j.lo + 1, guess);
        scan(guess + 1, j.hi);
      }
      if (used == crossed_.size()) TARVO_THROW_INTER("Cavity refill needs more triangles");
      const int32_t t = crossed_[used++];
      Set(t, p0, p1, q[c]);
      flags_[t] = kRefilled;
      if (j.parent >= 0) {
        Link(t, 0, Ref(j.parent, j.slot));
      } else {
        top[side] = t;
      }
      const bool before = c > j.lo + 1, after = j.hi > c + 1;
      if (!before) linkEdge(side, j.lo, t, 2);  // edge c -> p0 is slot 2
      if (!after) linkEdge(side, c, t, 1);      // edge p1 -> c is slot 1
      if (before) {
        if (after) jobs_.push_back(Job{c, j.hi, t, 1});
        j = Job{j.lo, c, t, 2};
      } else if (after) {
        j = Job{c, j.hi, t, 1};
      } else if (!jobs_.empty()) {
        j = jobs_.back();
        jobs_.pop_back();
      } else {
        break;
      }
    }
  }
  if (used != crossed_.size() || top[0] < 0 || top[1] < 0) {
    TARVO_THROW_INTER("Cavity refill lost triangles");
  }
  // The segment itself, between the two tops.
  Link(top[0], 0, Ref(top[1], 0));
  SetFixed(top[0], 0, true);
  SetFixed(top[1], 0, true);
}

}  // namespace tarvo::triangle::cdt
