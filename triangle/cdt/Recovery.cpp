// Constraint recovery without flips: the triangles that a missing segment
// crosses are cut out, and the two pseudo-polygons on either side of it are
// triangulated again, each by the vertex whose circle with the base edge
// holds no other (a constrained Delaunay fill). Every step removes at least
// one crossing, so the recovery cannot loop.
#include <algorithm>
#include <utility>

#include "triangle/Except.h"
#include "triangle/ExactPredicates.h"
#include "triangle/cdt/Mesh.h"

namespace tarvo::triangle::cdt {

namespace {

[[noreturn]] void CrossingConstraints() {
  TARVO_THROW_INTER("Constraints cross each other");
}

}  // namespace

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
      fixed_[3 * t + k] = 1;
      if (u >= 0) fixed_[3 * u + TwinSlot(u, a, b)] = 1;
      return true;
    }
    t = Nb(t, Prev(k));
  } while (t != t0 && t >= 0);
  return false;
}

void Mesh::Recover(int32_t a, int32_t b) {
  std::vector<int32_t> crossed, left, right;
  while (a != b) {
    if (FixIfEdge(a, b)) return;
    const Vect2D& pa = P(a);
    const Vect2D& pb = P(b);
    // The triangle at a whose opposite edge the segment leaves through, or
    // a neighbour of a lying on the segment.
    int32_t t = vertexTriangle_[a];
    const int32_t t0 = t;
    int32_t onSegment = -1;
    int32_t start = -1;
    do {
      int k = 0;
      while (V(t, k) != a) ++k;
      const int32_t r = V(t, Next(k)), l = V(t, Prev(k));
      const int orR = exact::Orient(pa, pb, P(r));
      const int orL = exact::Orient(pa, pb, P(l));
      // A neighbour on the line, on b's side of a: the segment passes it.
      if (orR == 0 && r < box_) {
        const Vect2D d = P(r) - pa, e = pb - pa;
        if (d.x * e.x + d.y * e.y > 0) {
          onSegment = r;
          break;
        }
      }
      if (orR < 0 && orL > 0) {
        start = t;
        break;
      }
      t = Nb(t, Prev(k));
    } while (t != t0 && t >= 0);
    if (onSegment >= 0) {
      // a-onSegment is an edge: fix it and go on from there.
      FixIfEdge(a, onSegment);
      a = onSegment;
      continue;
    }
    if (start < 0) TARVO_THROW_INTER("Constraint leaves no triangle at its start");

    crossed.clear();
    left.clear();
    right.clear();
    int k = 0;
    while (V(start, k) != a) ++k;
    int32_t r = V(start, Next(k)), l = V(start, Prev(k));
    right.push_back(r);
    left.push_back(l);
    crossed.push_back(start);
    int32_t cur = start;
    int32_t stop = -1;  // vertex where this stretch of the segment ends
    const int64_t limit = static_cast<int64_t>(TriangleCount()) + 4;
    for (int64_t steps = 0;; ++steps) {
      if (steps > limit) TARVO_THROW_INTER("Constraint walk does not end");
      // Leave cur through its edge r->l (r on the right of a->b, l on the
      // left; cur lies on a's side of it).
      int e = 0;
      while (e < 3 && !(V(cur, e) == r && V(cur, Next(e)) == l)) ++e;
      if (e == 3) TARVO_THROW_INTER("Constraint walk lost its edge");
      if (fixed_[3 * cur + e]) CrossingConstraints();
      const int32_t u = Nb(cur, e);
      if (u < 0) TARVO_THROW_INTER("Constraint walk left the box");
      const int32_t w = V(u, Prev(TwinSlot(u, r, l)));
      crossed.push_back(u);
      cur = u;
      if (w == b) {
        stop = b;
        break;
      }
      const int o = exact::Orient(pa, pb, P(w));
      if (o == 0) {
        // A vertex inside the segment: the segment goes on from it.
        stop = w;
        break;
      }
      if (o > 0) {
        left.push_back(w);
        l = w;
      } else {
        right.push_back(w);
        r = w;
      }
    }
    RetriangulateAlong(a, stop, crossed, left, right);
    a = stop;
  }
}

void Mesh::RetriangulateAlong(int32_t a, int32_t b, const std::vector<int32_t>& crossed,
                              const std::vector<int32_t>& left,
                              const std::vector<int32_t>& right) {
  // The cavity's rim: directed edges of the crossed triangles whose twin is
  // outside the cavity, with what lies across them.
  struct Rim {
    int32_t from, to;
    int32_t across;
    uint8_t fixed;
  };
  std::vector<Rim> rim;
  rim.reserve(crossed.size() + 2);
  auto inCavity = [&](int32_t t) {
    return std::find(crossed.begin(), crossed.end(), t) != crossed.end();
  };
  const bool small = crossed.size() <= 32;
  std::vector<int32_t> sorted;
  if (!small) {
    sorted = crossed;
    std::sort(sorted.begin(), sorted.end());
  }
  auto crossedHas = [&](int32_t t) {
    return small ? inCavity(t) : std::binary_search(sorted.begin(), sorted.end(), t);
  };
  for (int32_t t : crossed) {
    for (int k = 0; k < 3; ++k) {
      const int32_t u = Nb(t, k);
      if (u >= 0 && crossedHas(u)) continue;
      rim.push_back(Rim{V(t, k), V(t, Next(k)), u, fixed_[3 * t + k]});
    }
  }

  // New triangles: each side's pseudo-polygon, base edge first.
  std::vector<std::array<int32_t, 3>> made;
  made.reserve(crossed.size());
  struct Job {
    int32_t p, q;
    size_t lo, hi;  // chain[lo, hi)
  };
  std::vector<Job> jobs;
  std::vector<int32_t> chain;
  auto fill = [&](int32_t p, int32_t q) {
    jobs.push_back(Job{p, q, 0, chain.size()});
    while (!jobs.empty()) {
      const Job j = jobs.back();
      jobs.pop_back();
      if (j.lo >= j.hi) continue;
      size_t c = j.lo;
      for (size_t i = j.lo + 1; i < j.hi; ++i) {
        if (exact::InCircle(P(j.p), P(j.q), P(chain[c]), P(chain[i])) > 0) c = i;
      }
      made.push_back({j.p, j.q, chain[c]});
      jobs.push_back(Job{j.p, chain[c], j.lo, c});
      jobs.push_back(Job{chain[c], j.q, c + 1, j.hi});
    }
  };
  // Left of a->b: base a-b, the chain from a's side to b's.
  chain.assign(left.begin(), left.end());
  fill(a, b);
  // Right: base b-a, the chain from b's side to a's.
  chain.assign(right.rbegin(), right.rend());
  fill(b, a);
  if (made.size() != crossed.size()) TARVO_THROW_INTER("Cavity refill lost triangles");

  // Into the freed slots; then link every edge with its twin, new or rim.
  struct Half {
    int32_t lo, hi;  // the edge's ends, smaller first
    int32_t t;
    int k;
  };
  std::vector<Half> halves;
  halves.reserve(3 * made.size());
  for (size_t i = 0; i < made.size(); ++i) {
    const int32_t t = crossed[i];
    Set(t, made[i][0], made[i][1], made[i][2]);
    for (int k = 0; k < 3; ++k) {
      nb_[3 * t + k] = -1;
      fixed_[3 * t + k] = 0;
      const int32_t x = V(t, k), y = V(t, Next(k));
      halves.push_back(Half{std::min(x, y), std::max(x, y), t, k});
    }
  }
  auto key = [](const Half& h) { return std::make_pair(h.lo, h.hi); };
  std::sort(halves.begin(), halves.end(),
            [&](const Half& x, const Half& y) { return key(x) < key(y); });
  for (size_t i = 0; i + 1 < halves.size(); ++i) {
    if (key(halves[i]) == key(halves[i + 1])) {
      const Half& h = halves[i];
      const Half& g = halves[i + 1];
      nb_[3 * h.t + h.k] = g.t;
      nb_[3 * g.t + g.k] = h.t;
      const bool constraint = (h.lo == std::min(a, b) && h.hi == std::max(a, b));
      fixed_[3 * h.t + h.k] = fixed_[3 * g.t + g.k] = constraint ? 1 : 0;
      ++i;
    }
  }
  for (const Rim& r : rim) {
    const Half probe{std::min(r.from, r.to), std::max(r.from, r.to), -1, 0};
    const auto it = std::lower_bound(halves.begin(), halves.end(), probe,
                                     [&](const Half& x, const Half& y) { return key(x) < key(y); });
    if (it == halves.end() || key(*it) != key(probe)) {
      TARVO_THROW_INTER("Cavity refill lost a rim edge");
    }
    nb_[3 * it->t + it->k] = r.across;
    fixed_[3 * it->t + it->k] = r.fixed;
    if (r.across >= 0) nb_[3 * r.across + TwinSlot(r.across, r.from, r.to)] = it->t;
  }
}

}  // namespace tarvo::triangle::cdt
