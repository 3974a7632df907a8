// Incremental Delaunay insertion with exact predicates: locate by a walk
// from the last insertion, split the triangle (or the edge) that holds the
// point, and flip edges until every one is locally Delaunay again.
#include <algorithm>
#include <cmath>
#include <utility>

#include "triangle/Except.h"
#include "triangle/ExactPredicates.h"
#include "triangle/cdt/Cdt.h"
#include "triangle/cdt/InsertionOrder.h"
#include "triangle/cdt/Mesh.h"

namespace tarvo::triangle::cdt {

namespace {

// Ring order is kept while it stays cheap in work (walk steps, flips, and
// the triangles that recovering the segments on the way cuts out): at most
// kRingWorkPerPoint a point on average since the start, with one stretch's
// worth to spare, and at most kStretchWorkPerPoint a point within every
// stretch of kStretch insertions. Along smooth rings (arcs, combs) each
// point lands beside the last one, the walk is one step and most ring
// edges come out of the insertion already; rings of random radii cost 5 to
// 7 a point on average, about a third of the other order with its
// recovery afterwards, though single stretches reach 13. Where ring order
// turns costly (long collinear runs, whose points each flip a long fan;
// grids of holes; stars, whose fans grow now and then to hundreds a
// point) the triangulation starts again in the spatially sorted
// randomized order. The budget is checked after every insertion, so a
// costly stretch is left at once: the work lost is at most the budget of
// the points inserted so far plus one point's. The choice depends on
// counts only.
constexpr size_t kStretch = 1024;
constexpr int64_t kRingWorkPerPoint = 8;
constexpr int64_t kStretchWorkPerPoint = 16;

// Walks longer than this look out for coming round (see Locate).
constexpr int64_t kWatchFrom = 1024;

// Vertices a cell of the walks' start grid holds on average (see
// InsertSpread): coarse enough to stay in the cache.
constexpr double kPointsPerCell = 16;

}  // namespace

Mesh::Mesh(std::vector<Vect2D> points) : points_(std::move(points)) {
  box_ = static_cast<int32_t>(points_.size());
  double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  for (size_t i = 0; i < points_.size(); ++i) {
    const Vect2D& p = points_[i];
    if (i == 0) {
      xmin = xmax = p.x;
      ymin = ymax = p.y;
    }
    xmin = std::min(xmin, p.x);
    xmax = std::max(xmax, p.x);
    ymin = std::min(ymin, p.y);
    ymax = std::max(ymax, p.y);
  }
  // Far enough that no box corner lies near the input; the predicates are
  // exact, so the margin needs no tuning.
  const double margin = std::max({xmax - xmin, ymax - ymin, std::fabs(xmin), std::fabs(xmax),
                                  std::fabs(ymin), std::fabs(ymax), 1.0});
  lower_ = Vect2D(xmin, ymin);
  upper_ = Vect2D(xmax, ymax);
  points_.push_back(Vect2D(xmin - margin, ymin - margin));
  points_.push_back(Vect2D(xmax + margin, ymin - margin));
  points_.push_back(Vect2D(xmax + margin, ymax + margin));
  points_.push_back(Vect2D(xmin - margin, ymax + margin));
  Start();
}

void Mesh::Start() {
  tris_.clear();
  flags_.clear();
  vertexTriangle_.assign(points_.size(), -1);
  const int32_t t0 = NewTriangle(), t1 = NewTriangle();
  Set(t0, box_, box_ + 1, box_ + 2);
  Set(t1, box_ + 2, box_ + 3, box_);
  Link(t0, 2, Ref(t1, 2));
}

int32_t Mesh::NewTriangle() {
  // Four edge references per triangle must fit an int32_t.
  if (tris_.size() >= (size_t{1} << 29)) TARVO_THROW_INTER("Mesh: too many triangles");
  const int32_t t = TriangleCount();
  tris_.push_back(Triangle{});
  flags_.push_back(0);
  return t;
}

void Mesh::Set(int32_t t, int32_t a, int32_t b, int32_t c) {
  tris_[t].v[0] = a;
  tris_[t].v[1] = b;
  tris_[t].v[2] = c;
  vertexTriangle_[a] = vertexTriangle_[b] = vertexTriangle_[c] = t;
}

inline EdgeRef Mesh::ExitTowards(const Vect2D& p, int32_t t, int first, int tests) const {
  const Triangle& tri = tris_[t];
  // The walk goes on into one of the neighbours it tests. In a mesh larger
  // than the cache each is fetched while the tests run, so that a step
  // waits for a point at most, not for a triangle and then its point.
  if (fetchAhead_) {
    for (int i = 0; i < tests; ++i) {
      const EdgeRef e = tri.nb[(first + i) % 3];
      __builtin_prefetch(&tris_[Tri(e < 0 ? 0 : e)]);
    }
  }
  for (int i = 0; i < tests; ++i) {
    const int k = (first + i) % 3;
    if (tri.nb[k] == kNone) continue;  // the box holds p
    if (exact::Orient(P(tri.v[k]), P(tri.v[Next(k)]), p) < 0) return tri.nb[k];
  }
  return kNone;
}

int32_t Mesh::Locate(const Vect2D& p, int32_t t) {
  // In a Delaunay triangulation this walk never returns to a triangle. In
  // ring order the mesh holds constraints and is not Delaunay, and the walk
  // can go round in a circle: a walk longer than kWatchFrom steps goes on
  // in LocateWatching, which looks out for one.
  int entry = -1;  // the slot the walk came in by: p lies on its inner side
  int64_t steps = 0;
  for (; steps < kWatchFrom; ++steps) {
    const EdgeRef next = ExitTowards(p, t, entry < 0 ? 0 : Next(entry), entry < 0 ? 3 : 2);
    if (next == kNone) {
      work_ += steps;
      return t;
    }
    t = Tri(next);
    entry = Slot(next);
  }
  return LocateWatching(p, t, entry, steps);
}

int32_t Mesh::LocateWatching(const Vect2D& p, int32_t t, int entry, int64_t steps) {
  // The same walk, with the walk's state at each power of two kept and
  // compared (Brent's way). Once it comes round, the walk chooses between
  // the edges that p lies beyond by a fixed generator, a walk that ends in
  // any triangulation. The bound only guards against a mesh that is no
  // triangulation.
  const int64_t limit = 4 * static_cast<int64_t>(TriangleCount()) + 16;
  EdgeRef kept = kNone;
  int64_t power = 1, since = 0;
  bool circled = false;
  uint32_t state = 0x9E3779B9u;
  for (; steps <= limit; ++steps) {
    int first = entry < 0 ? 0 : Next(entry);
    int tests = entry < 0 ? 3 : 2;
    if (circled) {
      // All three from a random one: p lies on the inner side of the
      // entry, whose test never leads back.
      state ^= state << 13;
      state ^= state >> 17;
      state ^= state << 5;
      first = static_cast<int>(state % 3);
      tests = 3;
    } else {
      const EdgeRef here = Ref(t, entry < 0 ? 3 : entry);
      if (here == kept) {
        circled = true;
      } else if (++since == power) {
        kept = here;
        power *= 2;
        since = 0;
      }
    }
    const EdgeRef next = ExitTowards(p, t, first, tests);
    if (next == kNone) {
      work_ += steps;
      return t;
    }
    t = Tri(next);
    entry = Slot(next);
  }
  TARVO_THROW_INTER("Point location does not end");
}

void Mesh::InsertAll(const std::vector<int32_t>& ringOrder,
                     const std::vector<IndexedEdge>& segments) {
  // Each vertex adds two triangles.
  tris_.reserve(2 * ringOrder.size() + 2);
  flags_.reserve(2 * ringOrder.size() + 2);
  stack_.reserve(64);
  int32_t start = 0;
  const auto add = [&](int32_t p) {
    start = Insert(p, start);
    Legalize(p);
  };
  // In ring order each segment is recovered as soon as both its ends are
  // in, while the new vertex's triangles are still in the cache; later
  // insertions keep it (no flip crosses a constraint, and a triangulation
  // whose free edges are all locally Delaunay is the constrained one).
  std::vector<uint8_t> inserted(static_cast<size_t>(box_), 0);
  recovered_ = 0;
  size_t i = 0;
  bool cheap = true;
  while (cheap && i < ringOrder.size()) {
    const size_t end = std::min(ringOrder.size(), i + kStretch);
    const int64_t limit = work_ + kStretchWorkPerPoint * static_cast<int64_t>(end - i);
    for (; i < end && cheap; ++i) {
      add(ringOrder[i]);
      inserted[ringOrder[i]] = 1;
      while (recovered_ < segments.size() && inserted[segments[recovered_].from] &&
             inserted[segments[recovered_].to]) {
        const IndexedEdge& s = segments[recovered_++];
        if (s.from != s.to) Recover(s.from, s.to);
      }
      cheap = work_ <= limit &&
              work_ <= kRingWorkPerPoint * static_cast<int64_t>(i + 1 + kStretch);
    }
  }
  if (cheap) return;
  // Starting again beats going on: what ring order built so far (a long
  // collinear run, a fan of thin triangles) would slow the other order too.
  Start();
  recovered_ = 0;
  start = 0;
  InsertSpread(InsertionOrder(points_, ringOrder));
}

void Mesh::InsertSpread(const std::vector<int32_t>& order) {
  if (order.empty()) return;
  // The walk starts from the last insertion, which is near while the curve
  // goes on; where it jumps (a new round starts over, or the curve leaves
  // one quadrant for the next) the last insertion can lie across long fans
  // of thin triangles, thousands of steps away on long collinear runs. A
  // coarse grid keeps the last vertex inserted in each cell; a point that
  // leaves the cell of the one before starts from the nearer of the two.
  // The grid spans the input's bounds, kept from the start: another pass
  // over the order's points would read them in scattered order.
  const double xmin = lower_.x, ymin = lower_.y;
  const double xmax = upper_.x, ymax = upper_.y;
  const size_t side = std::max<size_t>(
      1, static_cast<size_t>(std::sqrt(static_cast<double>(order.size()) / kPointsPerCell)));
  const double span = std::max(xmax - xmin, ymax - ymin);
  const double scale = span > 0 ? static_cast<double>(side) / span : 0.0;
  const auto cellOf = [&](const Vect2D& q) {
    const size_t i = std::min(side - 1, static_cast<size_t>((q.x - xmin) * scale));
    const size_t j = std::min(side - 1, static_cast<size_t>((q.y - ymin) * scale));
    return i * side + j;
  };
  std::vector<int32_t> last(side * side, -1);  // the cell's last vertex in the mesh
  const auto distance2 = [](const Vect2D& a, const Vect2D& b) {
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
  };
  int32_t start = 0, before = -1;
  size_t beforeCell = side * side;
  fetchAhead_ = true;
  // The order's points lie scattered in memory (each round takes a random
  // part of them): each is fetched some insertions ahead.
  constexpr size_t kAhead = 8;
  for (size_t i = 0; i < order.size(); ++i) {
    if (i + kAhead < order.size()) __builtin_prefetch(&points_[order[i + kAhead]]);
    const int32_t p = order[i];
    const Vect2D& q = P(p);
    const size_t cell = cellOf(q);
    if (cell != beforeCell) {
      const int32_t w = last[cell];
      if (w >= 0 && (before < 0 || distance2(q, P(w)) < distance2(q, P(before)))) {
        start = vertexTriangle_[w];
      }
    }
    start = Insert(p, start);
    Legalize(p);
    if (vertexTriangle_[p] >= 0) {  // not a repeat of a vertex in already
      last[cell] = p;
      before = p;
    }
    beforeCell = cell;
  }
  fetchAhead_ = false;
}

int32_t Mesh::Insert(int32_t p, int32_t start) {
  // Constraints may be in already: the outer edges keep their flags.
  stack_.clear();
  const Vect2D& q = P(p);
  const int32_t t = Locate(q, start);
  int on = -1;
  int zeros = 0;
  for (int k = 0; k < 3; ++k) {
    if (exact::Orient(P(V(t, k)), P(V(t, Next(k))), q) == 0) {
      on = k;
      ++zeros;
    }
  }
  if (zeros >= 2) {
    // The point is a vertex already (equal coordinates): nothing to add.
    return t;
  }
  if (on < 0) {
    // Three triangles (a, b, p), (b, c, p), (c, a, p).
    const int32_t a = V(t, 0), b = V(t, 1), c = V(t, 2);
    const EdgeRef n1 = Nb(t, 1), n2 = Nb(t, 2);
    const uint8_t f = flags_[t];
    const int32_t t1 = NewTriangle(), t2 = NewTriangle();
    Set(t, a, b, p);
    Set(t1, b, c, p);
    Set(t2, c, a, p);
    flags_[t] = f & 1;
    flags_[t1] = (f >> 1) & 1;
    flags_[t2] = (f >> 2) & 1;
    Link(t1, 0, n1);
    Link(t2, 0, n2);
    Link(t, 1, Ref(t1, 2));
    Link(t1, 1, Ref(t2, 2));
    Link(t2, 1, Ref(t, 2));
    // One by one: a range insert is a call of its own, with a copy.
    stack_.push_back(t);
    stack_.push_back(t1);
    stack_.push_back(t2);
    return t;
  }
  // On edge a-b of t, shared with u: four triangles around p.
  const int32_t a = V(t, on), b = V(t, Next(on)), c = V(t, Prev(on));
  const EdgeRef across = Nb(t, on);
  if (across == kNone) TARVO_THROW_INTER("Point on the enclosing box");
  // A vertex inside a constraint: the rings meet there.
  if (Fixed(t, on)) throw SegmentsMeet{{P(a), P(b)}, {q, q}};
  const int32_t u = Tri(across);
  const int j = Slot(across);
  const int32_t d = V(u, Prev(j));
  const EdgeRef tn1 = Nb(t, Next(on)), tn2 = Nb(t, Prev(on));  // across b-c, c-a
  const EdgeRef un1 = Nb(u, Next(j)), un2 = Nb(u, Prev(j));    // across a-d, d-b
  const bool ftn1 = Fixed(t, Next(on)), ftn2 = Fixed(t, Prev(on));
  const bool fun1 = Fixed(u, Next(j)), fun2 = Fixed(u, Prev(j));
  const int32_t t1 = NewTriangle(), u1 = NewTriangle();
  Set(t, a, p, c);
  Set(t1, p, b, c);
  Set(u, b, p, d);
  Set(u1, p, a, d);
  flags_[t] = ftn2 ? 4 : 0;
  flags_[t1] = ftn1 ? 2 : 0;
  flags_[u] = fun2 ? 4 : 0;
  flags_[u1] = fun1 ? 2 : 0;
  Link(t, 2, tn2);
  Link(t1, 1, tn1);
  Link(u, 2, un2);
  Link(u1, 1, un1);
  Link(t, 0, Ref(u1, 0));
  Link(t, 1, Ref(t1, 2));
  Link(t1, 0, Ref(u, 0));
  Link(u, 1, Ref(u1, 2));
  stack_.push_back(t);
  stack_.push_back(t1);
  stack_.push_back(u);
  stack_.push_back(u1);
  return t;
}

void Mesh::Flip(int32_t t, int k) {
  // t = (a, b, c) with edge k = a-b, u = (b, a, d) across it; afterwards
  // t = (c, a, d) and u = (d, b, c).
  const int32_t a = V(t, k), b = V(t, Next(k)), c = V(t, Prev(k));
  const EdgeRef across = Nb(t, k);
  const int32_t u = Tri(across);
  const int j = Slot(across);
  const int32_t d = V(u, Prev(j));
  const EdgeRef tn1 = Nb(t, Next(k)), tn2 = Nb(t, Prev(k));  // across b-c, c-a
  const EdgeRef un1 = Nb(u, Next(j)), un2 = Nb(u, Prev(j));  // across a-d, d-b
  const bool tf1 = Fixed(t, Next(k)), tf2 = Fixed(t, Prev(k));
  const bool uf1 = Fixed(u, Next(j)), uf2 = Fixed(u, Prev(j));
  Set(t, c, a, d);
  Set(u, d, b, c);
  Link(t, 0, tn2);
  Link(t, 1, un1);
  Link(u, 0, un2);
  Link(u, 1, tn1);
  Link(t, 2, Ref(u, 2));
  flags_[t] = static_cast<uint8_t>((tf2 ? 1u : 0u) | (uf1 ? 2u : 0u));
  flags_[u] = static_cast<uint8_t>((uf2 ? 1u : 0u) | (tf1 ? 2u : 0u));
  ++work_;
}

void Mesh::Legalize(int32_t p) {
  // stack_ holds the triangles at p whose edge opposite p may be illegal.
  while (!stack_.empty()) {
    const int32_t t = stack_.back();
    stack_.pop_back();
    const int k = CornerOf(t, p);
    if (V(t, k) != p) continue;  // flipped away meanwhile
    const int e = Next(k);  // edge opposite p
    const EdgeRef across = Nb(t, e);
    if (across == kNone || Fixed(t, e)) continue;
    const int32_t u = Tri(across);
    const int32_t d = V(u, Prev(Slot(across)));
    if (exact::InCircle(P(V(t, 0)), P(V(t, 1)), P(V(t, 2)), P(d)) <= 0) continue;
    Flip(t, e);
    // Both new triangles hold p and have a new edge opposite it.
    stack_.push_back(t);
    stack_.push_back(u);
  }
}

}  // namespace tarvo::triangle::cdt
