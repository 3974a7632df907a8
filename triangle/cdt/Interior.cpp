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

// Entries point to a smaller index, with the parity between the two; a root
// points to itself.
struct ParityForest {
  std::vector<int32_t> parent;
  std::vector<uint8_t> parity;

  explicit ParityForest(int32_t n) : parent(static_cast<size_t>(n)), parity(parent.size(), 0) {
    for (int32_t t = 0; t < n; ++t) parent[t] = t;
  }
  // Root of x and the parity between them, halving the path on the way.
  std::pair<int32_t, uint8_t> Find(int32_t x) {
    uint8_t p = 0;
    while (parent[x] != x) {
      const int32_t y = parent[x];
      if (parent[y] != y) {
        parity[x] ^= parity[y];
        parent[x] = parent[y];
      }
      p ^= parity[x];
      x = parent[x];
    }
    return {x, p};
  }
  void Join(int32_t a, int32_t b, uint8_t across) {
    const auto [ra, pa] = Find(a);
    const auto [rb, pb] = Find(b);
    if (ra == rb) return;  // closed rings never disagree
    const int32_t low = std::min(ra, rb), high = std::max(ra, rb);
    parent[high] = low;
    parity[high] = pa ^ pb ^ across;
  }
};

}  // namespace

std::vector<IndexTriple> Mesh::Interior() const {
  const int32_t n = TriangleCount();
  ParityForest forest(n);
  for (int32_t t = 0; t < n; ++t) {
    for (int k = 0; k < 3; ++k) {
      const EdgeRef e = Nb(t, k);
      if (e == kNone || Tri(e) > t) continue;  // each edge once
      forest.Join(t, Tri(e), Fixed(t, k) ? 1 : 0);
    }
  }
  // Straight to the root, in index order: an entry's parent comes before it
  // and points to the root already.
  std::vector<int32_t>& parent = forest.parent;
  std::vector<uint8_t>& parity = forest.parity;
  for (int32_t t = 0; t < n; ++t) {
    const int32_t y = parent[t];
    if (y == t || parent[y] == y) continue;
    parity[t] ^= parity[y];
    parent[t] = parent[y];
  }
  const int32_t outside = vertexTriangle_[box_];
  const int32_t root = parent[outside];
  const uint8_t outsideParity = outside == root ? 0 : parity[outside];
  const auto inside = [&](int32_t t) {
    if (parent[t] != root) return false;  // cut off from the box: no side
    return (t == root ? 0 : parity[t]) != outsideParity;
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
