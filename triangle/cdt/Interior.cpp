// Even-odd inside: parity flips across every constraint and nowhere else,
// and the box lies outside.
//
// Where one ring passes once through every vertex (the usual large fill),
// it is a simple closed curve (its segments are edges of one
// triangulation, so they do not cross), whose left side is its inside when
// it runs counter-clockwise, as its lowest vertex tells. Then a triangle
// with a constraint edge knows its side from the segment's direction: one
// pass over the triangles in memory order decides those, reading each one's
// record and one vertex's outgoing segment; the others take a neighbour's
// side in two sweeps over a compact list of them, and the few left after
// those by gathering each patch. Nothing visits the triangles in scattered
// order but for single look-ups.
//
// Otherwise (several rings, rings that touch) a union-find with parity
// joins the triangles across every edge (parity 1 across constraints, 0
// across free edges) in one pass over them in memory order; each
// triangle's parity against the box's is its side. (Labels by ring, with
// every edge checked by a union-find over the rings, cost more than that.)
#include <algorithm>
#include <utility>

#include "triangle/Except.h"
#include "triangle/ExactPredicates.h"
#include "triangle/cdt/Cdt.h"
#include "triangle/cdt/Mesh.h"

namespace tarvo::triangle::cdt {

namespace {

// Entries point to a smaller index, with the parity between the two in the
// top bit (triangle indices stay below 2^29); a root points to itself, even.
// One word a triangle: a fifth fewer fresh pages than a byte of parity
// apart.
struct ParityForest {
  static constexpr uint32_t kOdd = 1u << 31;
  uint32_t* entry;

  ParityForest(uint32_t* words, int32_t n) : entry(words) {
    for (int32_t t = 0; t < n; ++t) entry[t] = static_cast<uint32_t>(t);
  }
  static int32_t Up(uint32_t e) { return static_cast<int32_t>(e & ~kOdd); }
  // Root of x and the parity between them (kOdd or 0), halving the path on
  // the way.
  std::pair<int32_t, uint32_t> Find(int32_t x) {
    uint32_t p = 0;
    for (uint32_t ex = entry[x]; Up(ex) != x; ex = entry[x]) {
      const int32_t y = Up(ex);
      const uint32_t ey = entry[y];
      if (Up(ey) != y) {
        ex = static_cast<uint32_t>(Up(ey)) | ((ex ^ ey) & kOdd);
        entry[x] = ex;
      }
      p ^= ex & kOdd;
      x = Up(ex);
    }
    return {x, p};
  }
  void Join(int32_t a, int32_t b, bool across) {
    const auto [ra, pa] = Find(a);
    const auto [rb, pb] = Find(b);
    if (ra == rb) return;  // closed rings never disagree
    const int32_t low = std::min(ra, rb), high = std::max(ra, rb);
    entry[high] = static_cast<uint32_t>(low) | (pa ^ pb ^ (across ? kOdd : 0));
  }
};

// The triangles inside, in memory order.
template <typename Inside>
std::vector<IndexTriple> Collect(const Mesh& mesh, int32_t box, Inside&& inside) {
  const int32_t n = mesh.TriangleCount();
  size_t count = 0;
  for (int32_t t = 0; t < n; ++t) count += inside(t) ? 1 : 0;
  std::vector<IndexTriple> triangles;
  triangles.reserve(count);
  for (int32_t t = 0; t < n; ++t) {
    if (!inside(t)) continue;
    const IndexTriple v{mesh.V(t, 0), mesh.V(t, 1), mesh.V(t, 2)};
    if (v.a >= box || v.b >= box || v.c >= box) {
      TARVO_THROW_INTER("Region reaches the enclosing box");
    }
    triangles.push_back(v);
  }
  return triangles;
}

// Sides: 1 inside, 0 outside.
constexpr uint8_t kUnknown = 0xFF;
constexpr uint8_t kVisiting = 0xFE;

}  // namespace

bool Mesh::OneSimpleRing(const std::vector<IndexedEdge>& segments, std::vector<int32_t>& to,
                         bool& counterClockwise) const {
  // Outlines list ring after ring: where a segment before the last closes
  // the first loop, there are several (or the list is in another order,
  // which the union-find takes alike), and no table is made.
  if (segments.empty() || segments[0].from == segments[0].to) return false;
  const int32_t first = segments[0].from;
  for (size_t i = 0; i + 1 < segments.size(); ++i) {
    if (segments[i].to == first) return false;
  }
  to.assign(static_cast<size_t>(box_), -1);
  int32_t outgoing = 0;
  for (const IndexedEdge& s : segments) {
    if (s.from == s.to) continue;
    if (to[s.from] != -1) return false;  // several segments leave it
    to[s.from] = s.to;
    ++outgoing;
  }
  // Followed from the first vertex, the ring must come back to it after
  // passing every vertex; then its lexicographically lowest vertex is
  // convex and turns the ring's way.
  int32_t v = first, before = -1, low = -1, lowBefore = -1, steps = 0;
  do {
    if (low < 0 || P(v).x < P(low).x || (P(v).x == P(low).x && P(v).y < P(low).y)) {
      low = v;
      lowBefore = before;
    }
    before = v;
    v = to[v];
    ++steps;
  } while (v >= 0 && v != first && steps < outgoing);
  if (v != first || steps != outgoing) return false;
  if (lowBefore < 0) lowBefore = before;
  const int turn = exact::Orient(P(lowBefore), P(low), P(to[low]));
  counterClockwise = turn > 0;
  return turn != 0;
}

bool Mesh::SidesOfOneRing(const std::vector<int32_t>& to, bool counterClockwise,
                          std::vector<uint8_t>& side) const {
  const int32_t n = TriangleCount();
  side.resize(static_cast<size_t>(n));
  const uint8_t leftInside = counterClockwise ? 1 : 0;
  // A triangle left without a side, with its neighbours (-1: the box's
  // rim). Kept apart from the records, the sweeps read them in order
  // instead of the records scattered over the mesh. Rarely more than half
  // of the triangles (a star's, the most): room once.
  struct Open {
    int32_t t;
    int32_t nb[3];
  };
  std::vector<Open> open;
  open.reserve(static_cast<size_t>(n) / 2);
  // The ends' segments lie scattered: fetched some triangles ahead.
  constexpr int32_t kAhead = 16;
  for (int32_t t = 0; t < n; ++t) {
    if (t + kAhead < n) {
      const Triangle& ahead = tris_[t + kAhead];
      for (int k = 0; k < 3; ++k) {
        __builtin_prefetch(&to[static_cast<size_t>(std::min(ahead.v[k], box_ - 1))]);
      }
    }
    const Triangle& tri = tris_[t];
    const unsigned fixed = flags_[t] & 7u;
    if (tri.v[0] >= box_ || tri.v[1] >= box_ || tri.v[2] >= box_) {
      side[t] = 0;
    } else if (fixed != 0) {
      // Edge u -> w is the segment u -> w (the triangle on its left)
      // unless u's one segment leads elsewhere (then it is w -> u).
      const int k = (fixed & 1) != 0 ? 0 : ((fixed & 2) != 0 ? 1 : 2);
      side[t] = to[tri.v[k]] == tri.v[Next(k)] ? leftInside : leftInside ^ 1;
    } else {
      side[t] = kUnknown;
      Open o{t, {-1, -1, -1}};
      for (int k = 0; k < 3; ++k) {
        if (tri.nb[k] != kNone) o.nb[k] = Tri(tri.nb[k]);
      }
      open.push_back(o);
    }
  }
  // The others have no constraint edge: any neighbour's side is theirs. A
  // sweep forwards and one backwards (reversing the list, and the ones
  // left back in ascending order at the front), each keeping those still
  // without a decided neighbour: the two decide all but a few hundredths.
  // The neighbours' sides are fetched some triangles ahead.
  for (const bool backwards : {false, true}) {
    if (backwards) std::reverse(open.begin(), open.end());
    size_t kept = 0;
    for (size_t i = 0; i < open.size(); ++i) {
      if (i + kAhead < open.size()) {
        for (int32_t u : open[i + kAhead].nb) __builtin_prefetch(&side[std::max(u, 0)]);
      }
      const Open& o = open[i];
      uint8_t s = kUnknown;
      for (int k = 0; k < 3 && s == kUnknown; ++k) {
        if (o.nb[k] >= 0) s = side[o.nb[k]];
      }
      if (s == kUnknown) {
        open[kept++] = o;
      } else {
        side[o.t] = s;
      }
    }
    if (backwards) std::reverse(open.begin(), open.begin() + static_cast<std::ptrdiff_t>(kept));
    open.resize(kept);
  }
  // The few left: each undecided patch is gathered whole and takes the
  // first side at its rim, so that no triangle is visited twice.
  std::vector<int32_t> patch;
  for (const Open& o : open) {
    if (side[o.t] != kUnknown) continue;
    uint8_t found = kUnknown;
    patch.assign(1, o.t);
    side[o.t] = kVisiting;
    for (size_t i = 0; i < patch.size(); ++i) {
      for (const EdgeRef e : tris_[patch[i]].nb) {
        if (e == kNone) continue;
        uint8_t& across = side[Tri(e)];
        if (across == kUnknown) {
          across = kVisiting;
          patch.push_back(Tri(e));
        } else if (across != kVisiting && found == kUnknown) {
          found = across;
        }
      }
    }
    if (found == kUnknown) return false;  // cut off from every side
    for (int32_t t : patch) side[t] = found;
  }
  return true;
}

std::vector<IndexTriple> Mesh::Interior(const std::vector<IndexedEdge>& segments) const {
  {
    std::vector<int32_t> to;
    bool counterClockwise = false;
    std::vector<uint8_t> side;
    if (OneSimpleRing(segments, to, counterClockwise) &&
        SidesOfOneRing(to, counterClockwise, side)) {
      return Collect(*this, box_, [&](int32_t t) { return side[t] != 0; });
    }
  }
  const int32_t n = TriangleCount();
  std::vector<uint32_t> words(static_cast<size_t>(n));
  ParityForest forest(words.data(), n);
  for (int32_t t = 0; t < n; ++t) {
    for (int k = 0; k < 3; ++k) {
      const EdgeRef e = Nb(t, k);
      if (e == kNone || Tri(e) > t) continue;  // each edge once
      forest.Join(t, Tri(e), Fixed(t, k));
    }
  }
  // Straight to the root, in index order: an entry's parent comes before it
  // and points to the root already. A root's parity bit is clear.
  uint32_t* entry = forest.entry;
  constexpr uint32_t kOdd = ParityForest::kOdd;
  for (int32_t t = 0; t < n; ++t) {
    const int32_t y = ParityForest::Up(entry[t]);
    if (y == t) continue;
    const uint32_t ey = entry[y];
    if (ParityForest::Up(ey) == y) continue;
    entry[t] = static_cast<uint32_t>(ParityForest::Up(ey)) | ((entry[t] ^ ey) & kOdd);
  }
  const int32_t outside = vertexTriangle_[box_];
  const int32_t root = ParityForest::Up(entry[outside]);
  const uint32_t outsideParity = entry[outside] & kOdd;
  return Collect(*this, box_, [&](int32_t t) {
    if (ParityForest::Up(entry[t]) != root) return false;  // cut off from the box: no side
    return (entry[t] & kOdd) != outsideParity;
  });
}

std::vector<IndexTriple> TriangulateSegments(std::vector<Vect2D> points,
                                             const std::vector<IndexedEdge>& segments) {
  // Only vertices that some segment uses take part, as on the hgrid route;
  // they go in ring order, which the insertion keeps while it stays cheap.
  std::vector<int32_t> chosen;
  {
    std::vector<char> used(points.size(), 0);
    chosen.reserve(points.size());
    for (const IndexedEdge& s : segments) {
      for (int32_t v : {s.from, s.to}) {
        if (!used[v]) {
          used[v] = 1;
          chosen.push_back(v);
        }
      }
    }
  }
  if (chosen.size() < 3) {
    // Two vertices: every loop runs there and back over the one edge.
    if (!segments.empty()) {
      const Vect2D& a = points[segments[0].from];
      const Vect2D& b = points[segments[0].to];
      throw SegmentsMeet{{a, b}, {b, a}};
    }
    return {};
  }
  Mesh mesh(std::move(points));
  mesh.InsertAll(chosen, segments);
  mesh.RecoverAll(segments);
  return mesh.Interior(segments);
}

}  // namespace tarvo::triangle::cdt
