// Even-odd inside: parity flips across every constraint and nowhere else,
// and the box lies outside. A union-find with parity joins the triangles
// across every edge (parity 1 across constraints, 0 across free edges) in
// one pass over the triangles in memory order, not by a flood that visits
// them in scattered order; each triangle's parity against the box's is its
// side.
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

}  // namespace

std::vector<IndexTriple> Mesh::Interior() const {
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
  const auto inside = [&](int32_t t) {
    if (ParityForest::Up(entry[t]) != root) return false;  // cut off from the box: no side
    return (entry[t] & kOdd) != outsideParity;
  };
  size_t count = 0;
  for (int32_t t = 0; t < n; ++t) count += inside(t) ? 1 : 0;
  std::vector<IndexTriple> triangles;
  triangles.reserve(count);
  for (int32_t t = 0; t < n; ++t) {
    if (!inside(t)) continue;
    if (V(t, 0) >= box_ || V(t, 1) >= box_ || V(t, 2) >= box_) {
      TARVO_THROW_INTER("Region reaches the enclosing box");
    }
    triangles.push_back(IndexTriple{V(t, 0), V(t, 1), V(t, 2)});
  }
  return triangles;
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
  return mesh.Interior();
}

}  // namespace tarvo::triangle::cdt
