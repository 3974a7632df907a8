// Constraint recovery without flips: the triangles that a missing segment
// crosses are cut out, and the two pseudo-polygons on either side of it are
// triangulated again, each by the vertex whose circle with the base edge
// holds no other (a constrained Delaunay fill). Every step removes at least
// one crossing, so the recovery cannot loop.
#include <algorithm>
#include <utility>

#include "triangle/Except.h"
#include "triangle/ExactPredicates.h"
#include "triangle/cdt/Cdt.h"
#include "triangle/cdt/Mesh.h"

namespace tarvo::triangle::cdt {

void Mesh::RecoverAll(const std::vector<IndexedEdge>& segments) {
  for (const IndexedEdge& s : segments) {
    if (s.from == s.to) continue;
    Recover(s.from, s.to);
  }
}

bool Mesh::FixIfEdge(int32_t a, int32_t b) {
  const int32_t t0 = vertexTriangle_[a];
  if (t0 < 0) TARVO_THROW_INTER("Constraint at a vertex not in the mesh");
  int32_t t = t0;
  do {
    int k = 0;
    while (V(t, k) != a) ++k;
    if (V(t, Next(k)) == b) {
      const int32_t u = Nb(t, k);
      // Given before: two rings share this edge (or one runs back over it).
      if (tris_[t].fixed[k]) throw SegmentsMeet{{P(a), P(b)}, {P(b), P(a)}};
      tris_[t].fixed[k] = 1;
      if (u >= 0) tris_[u].fixed[TwinSlot(u, a, b)] = 1;
      return true;
    }
    t = Nb(t, Prev(k));
  } while (t != t0 && t >= 0);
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
  int32_t start = -1;
  do {
    int k = 0;
    while (V(t, k) != a) ++k;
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
    t = Nb(t, Prev(k));
  } while (t != t0 && t >= 0);
  if (start < 0) TARVO_THROW_INTER("Constraint leaves no triangle at its start");

  crossed_.clear();
  left_.clear();
  right_.clear();
  int k = 0;
  while (V(start, k) != a) ++k;
  int32_t r = V(start, Next(k)), l = V(start, Prev(k));
  right_.push_back(r);
  left_.push_back(l);
  crossed_.push_back(start);
  int32_t cur = start;
  const int64_t limit = static_cast<int64_t>(TriangleCount()) + 4;
  for (int64_t steps = 0;; ++steps) {
    if (steps > limit) TARVO_THROW_INTER("Constraint walk does not end");
    // Leave cur through its edge r->l (r on the right of a->b, l on the
    // left; cur lies on a's side of it).
    int e = 0;
    while (e < 3 && !(V(cur, e) == r && V(cur, Next(e)) == l)) ++e;
    if (e == 3) TARVO_THROW_INTER("Constraint walk lost its edge");
    if (tris_[cur].fixed[e]) throw SegmentsMeet{{pa, pb}, {P(r), P(l)}};
    const int32_t u = Nb(cur, e);
    if (u < 0) TARVO_THROW_INTER("Constraint walk left the box");
    const int32_t w = V(u, Prev(TwinSlot(u, r, l)));
    crossed_.push_back(u);
    cur = u;
    if (w == b) break;
    const int o = exact::Orient(pa, pb, P(w));
    if (o == 0) throw SegmentsMeet{{pa, pb}, {P(w), P(w)}};
    if (o > 0) {
      left_.push_back(w);
      l = w;
    } else {
      right_.push_back(w);
      r = w;
    }
  }
  RetriangulateAlong(a, b, crossed_, left_, right_);
}

void Mesh::RetriangulateAlong(int32_t a, int32_t b, const std::vector<int32_t>& crossed,
                              const std::vector<int32_t>& left,
                              const std::vector<int32_t>& right) {
  if (++stamp_ == 0) {
    std::fill(mark_.begin(), mark_.end(), 0);
    stamp_ = 1;
  }
  if (mark_.size() < static_cast<size_t>(TriangleCount())) mark_.resize(TriangleCount(), 0);
  for (int32_t t : crossed) mark_[t] = stamp_;

  // The rim: directed edges of the crossed triangles whose twin lies outside.
  EdgeTable& table = edges_;
  table.Reset(2 * crossed.size() + 4);
  for (int32_t t : crossed) {
    for (int k = 0; k < 3; ++k) {
      const int32_t u = Nb(t, k);
      if (u >= 0 && mark_[u] == stamp_) continue;
      table.Put(EdgeTable::Key(V(t, k), V(t, Next(k))), u, tris_[t].fixed[k], EdgeTable::kRim);
    }
  }

  // Each side is a pseudo-polygon whose sequence runs from one end of the
  // segment over the side's chain to the other (left: a, L..., b; right: b,
  // R... reversed, a). A chain may visit a vertex twice, around an inner
  // edge of the cavity that juts into the side; that edge comes back as two
  // neighbouring entries of the sequence, once in each direction.
  std::vector<int32_t> seq[2];
  seq[0].reserve(left.size() + 2);
  seq[0].push_back(a);
  seq[0].insert(seq[0].end(), left.begin(), left.end());
  seq[0].push_back(b);
  seq[1].reserve(right.size() + 2);
  seq[1].push_back(b);
  seq[1].insert(seq[1].end(), right.rbegin(), right.rend());
  seq[1].push_back(a);

  // Fill each side from its base edge down, by the chain vertex whose
  // circle with the base holds no other; each job's base edge is linked to
  // the triangle above it (or, at the top, to the other side).
  struct Job {
    size_t lo, hi;  // sequence entries lo .. hi; the base joins them
    int32_t parent;
    int slot;
  };
  std::vector<Job> jobs;
  size_t used = 0;
  int32_t top[2] = {-1, -1};
  for (int side = 0; side < 2; ++side) {
    const std::vector<int32_t>& q = seq[side];
    jobs.push_back(Job{0, q.size() - 1, -1, 0});
    while (!jobs.empty()) {
      const Job j = jobs.back();
      jobs.pop_back();
      const int32_t p0 = q[j.lo], p1 = q[j.hi];
      if (j.hi == j.lo + 1) {
        if (j.parent < 0) TARVO_THROW_INTER("Cavity side without a vertex");
        // The edge runs p1 -> p0 in the parent. A rim edge gets back what
        // lay across it; an inner edge meets its twin from the other visit.
        EdgeTable::Entry* e = table.Find(EdgeTable::Key(p1, p0));
        if (e != nullptr && e->kind == EdgeTable::kRim) {
          tris_[j.parent].nb[j.slot] = e->a;
          tris_[j.parent].fixed[j.slot] = static_cast<uint8_t>(e->b);
          if (e->a >= 0) tris_[e->a].nb[TwinSlot(e->a, p1, p0)] = j.parent;
          continue;
        }
        EdgeTable::Entry* twin = table.Find(EdgeTable::Key(p0, p1));
        if (twin != nullptr && twin->kind == EdgeTable::kPending) {
          tris_[j.parent].nb[j.slot] = twin->a;
          tris_[twin->a].nb[twin->b] = j.parent;
          twin->kind = EdgeTable::kRim;  // used up; never matched again
          twin->a = -2;
          continue;
        }
        table.Put(EdgeTable::Key(p1, p0), j.parent, j.slot, EdgeTable::kPending);
        continue;
      }
      size_t c = j.lo + 1;
      for (size_t i = c + 1; i < j.hi; ++i) {
        if (exact::InCircle(P(p0), P(p1), P(q[c]), P(q[i])) > 0) c = i;
      }
      if (used == crossed.size()) TARVO_THROW_INTER("Cavity refill needs more triangles");
      const int32_t t = crossed[used++];
      Set(t, p0, p1, q[c]);
      tris_[t].fixed[0] = tris_[t].fixed[1] = tris_[t].fixed[2] = 0;
      if (j.parent >= 0) {
        tris_[t].nb[0] = j.parent;
        tris_[j.parent].nb[j.slot] = t;
      } else {
        top[side] = t;
      }
      jobs.push_back(Job{c, j.hi, t, 1});  // edge p1 -> c is slot 1
      jobs.push_back(Job{j.lo, c, t, 2});  // edge c -> p0 is slot 2
    }
  }
  if (used != crossed.size() || top[0] < 0 || top[1] < 0) {
    TARVO_THROW_INTER("Cavity refill lost triangles");
  }
  // The segment itself, between the two tops.
  tris_[top[0]].nb[0] = top[1];
  tris_[top[1]].nb[0] = top[0];
  tris_[top[0]].fixed[0] = tris_[top[1]].fixed[0] = 1;
}

}  // namespace tarvo::triangle::cdt
