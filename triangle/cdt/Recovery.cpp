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

void Mesh::RecoverAll(const std::vector<IndexedEdge>& segments) {
  const size_t n = segments.size();
  if (recovered_ >= n) return;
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
  // is fixed there; any other goes the old way, whose walk round the start
  // would wait for the start's triangle and then for its record: both are
  // fetched ahead, the triangle some segments before, its record a few
  // before.
  constexpr size_t kAheadTriangle = 16, kAheadRecord = 8;
  for (size_t i = recovered_; i < n; ++i) {
    if (i + kAheadTriangle < n) {
      __builtin_prefetch(&vertexTriangle_[segments[i + kAheadTriangle].from]);
    }
    if (i + kAheadRecord < n) {
      const IndexedEdge& ahead = segments[i + kAheadRecord];
      const int32_t t = vertexTriangle_[ahead.from];
      if ((found[ahead.from].edge == kNone || to[ahead.from] != ahead.to) && t >= 0) {
        __builtin_prefetch(&tris_[t]);
      }
    }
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

bool Mesh::FixIfEdge(int32_t a, int32_t b) {
  const int32_t t0 = vertexTriangle_[a];
  if (t0 < 0) TARVO_THROW_INTER("Constraint at a vertex not in the mesh");
  int32_t t = t0;
  int k = CornerOf(t, a);
  do {
    if (V(t, Next(k)) == b) {
      FixEdge(t, k, Nb(t, k));
      return true;
    }
    // Around a: across the edge that ends at a, whose twin starts there.
    const EdgeRef e = Nb(t, Prev(k));
    if (e == kNone) break;
    t = Tri(e);
    k = Slot(e);
  } while (t != t0);
  return false;
}

void Mesh::Recover(int32_t a, int32_t b) {
  if (FixIfEdge(a, b)) return;
  const Vect2D& pa = P(a);
  const Vect2D& pb = P(b);
  // The triangle at a whose opposite edge the segment leaves through. Every
  // vertex ends some segment, so one lying on this segment (a neighbour of
  // a on the line towards b, or one met further on) is a T-junction.
  int32_t t = vertexTriangle_[a];
  const int32_t t0 = t;
  int k = CornerOf(t, a);
  int32_t start = -1;
  do {
    const int32_t r = V(t, Next(k)), l = V(t, Prev(k));
    const int orR = exact::Orient(pa, pb, P(r));
    if (orR == 0 && r < box_) {
      const Vect2D d = P(r) - pa, e = pb - pa;
      if (d.x * e.x + d.y * e.y > 0) throw SegmentsMeet{{pa, pb}, {P(r), P(r)}};
    }
    if (orR < 0 && exact::Orient(pa, pb, P(l)) > 0) {
      start = t;
      break;
    }
    const EdgeRef e = Nb(t, Prev(k));
    if (e == kNone) break;
    t = Tri(e);
    k = Slot(e);
  } while (t != t0);
  if (start < 0) TARVO_THROW_INTER("Constraint leaves no triangle at its start");

  crossed_.clear();
  left_.clear();
  right_.clear();
  int32_t r = V(start, Next(k)), l = V(start, Prev(k));
  right_.push_back(r);
  left_.push_back(l);
  crossed_.push_back(start);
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
    cur = u;
    if (w == b) break;
    const int o = exact::Orient(pa, pb, P(w));
    if (o == 0) throw SegmentsMeet{{pa, pb}, {P(w), P(w)}};
    if (o > 0) {
      left_.push_back(w);
      l = w;
      e = Next(j);  // r -> w
    } else {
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
    // below makes them, without its table.
    const int32_t s = crossed_[0], u = crossed_[1];
    const int32_t l = left_[0], r = right_[0];
    const int k = CornerOf(s, a);  // s = (a, r, l)
    const int j = CornerOf(u, l);  // u = (l, r, b)
    const EdgeRef acrossAR = Nb(s, k), acrossLA = Nb(s, Prev(k));
    const EdgeRef acrossRB = Nb(u, Next(j)), acrossBL = Nb(u, Prev(j));
    const bool fixedAR = Fixed(s, k), fixedLA = Fixed(s, Prev(k));
    const bool fixedRB = Fixed(u, Next(j)), fixedBL = Fixed(u, Prev(j));
    // t = (p, q, o): edge 2 is o -> p, edge 1 is q -> o.
    auto refill = [this](int32_t t, int32_t p, int32_t q, int32_t o, EdgeRef across2, bool fixed2,
                         EdgeRef across1, bool fixed1) {
      Set(t, p, q, o);
      flags_[t] = kRefilled;
      Link(t, 2, across2);
      SetFixed(t, 2, fixed2);
      Link(t, 1, across1);
      SetFixed(t, 1, fixed1);
    };
    refill(s, a, b, l, acrossLA, fixedLA, acrossBL, fixedBL);
    refill(u, b, a, r, acrossRB, fixedRB, acrossAR, fixedAR);
    Link(s, 0, Ref(u, 0));
    SetFixed(s, 0, true);
    SetFixed(u, 0, true);
    return;
  }
  // Cavity membership in the flags; the refill clears it.
  for (int32_t t : crossed_) flags_[t] |= kInCavity;

  // The rim: directed edges of the crossed triangles whose twin lies
  // outside, with what lies across and whether that edge is fixed.
  EdgeTable& table = edges_;
  table.Reset(2 * crossed_.size() + 4);
  for (int32_t t : crossed_) {
    for (int k = 0; k < 3; ++k) {
      const EdgeRef u = Nb(t, k);
      if (u != kNone && (flags_[Tri(u)] & kInCavity) != 0) continue;
      table.Put(EdgeTable::Key(V(t, k), V(t, Next(k))), u, Fixed(t, k) ? 1 : 0, EdgeTable::kRim);
    }
  }

  // Each side is a pseudo-polygon whose sequence runs from one end of the
  // segment over the side's chain to the other (left: a, L..., b; right: b,
  // R... reversed, a). A chain may visit a vertex twice, around an inner
  // edge of the cavity that juts into the side; that edge comes back as two
  // neighbouring entries of the sequence, once in each direction.
  seq_[0].clear();
  seq_[0].push_back(a);
  seq_[0].insert(seq_[0].end(), left_.begin(), left_.end());
  seq_[0].push_back(b);
  seq_[1].clear();
  seq_[1].push_back(b);
  seq_[1].insert(seq_[1].end(), right_.rbegin(), right_.rend());
  seq_[1].push_back(a);

  // Fill each side from its base edge down, by the chain vertex whose
  // circle with the base holds no other; each job's base edge is linked to
  // the triangle above it (or, at the top, to the other side).
  size_t used = 0;
  int32_t top[2] = {-1, -1};
  for (int side = 0; side < 2; ++side) {
    const std::vector<int32_t>& q = seq_[side];
    jobs_.clear();
    jobs_.push_back(Job{0, static_cast<uint32_t>(q.size() - 1), -1, 0});
    while (!jobs_.empty()) {
      const Job j = jobs_.back();
      jobs_.pop_back();
      const int32_t p0 = q[j.lo], p1 = q[j.hi];
      if (j.hi == j.lo + 1) {
        if (j.parent < 0) TARVO_THROW_INTER("Cavity side without a vertex");
        // The edge runs p1 -> p0 in the parent. A rim edge gets back what
        // lay across it; an inner edge meets its twin from the other visit.
        EdgeTable::Entry* e = table.Find(EdgeTable::Key(p1, p0));
        if (e != nullptr && e->kind == EdgeTable::kRim) {
          Link(j.parent, j.slot, e->a);
          SetFixed(j.parent, j.slot, e->b != 0);
          continue;
        }
        EdgeTable::Entry* twin = table.Find(EdgeTable::Key(p0, p1));
        if (twin != nullptr && twin->kind == EdgeTable::kPending) {
          Link(j.parent, j.slot, twin->a);
          twin->kind = EdgeTable::kRim;  // used up; never matched again
          twin->a = kNone;
          continue;
        }
        table.Put(EdgeTable::Key(p1, p0), Ref(j.parent, j.slot), 0, EdgeTable::kPending);
        continue;
      }
      uint32_t c = j.lo + 1;
      if (c + 1 < j.hi) {
        BaseCircle circle(P(p0), P(p1));
        circle.Through(P(q[c]));
        for (uint32_t i = c + 1; i < j.hi; ++i) {
          if (circle.InCircle(P(q[i])) > 0) {
            c = i;
            circle.Through(P(q[c]));
          }
        }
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
      jobs_.push_back(Job{c, j.hi, t, 1});  // edge p1 -> c is slot 1
      jobs_.push_back(Job{j.lo, c, t, 2});  // edge c -> p0 is slot 2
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
