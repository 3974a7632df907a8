// Even-odd inside: a flood fill from the box, flipping parity across every
// constraint; the triangles of odd parity are the region.
#include <algorithm>
#include <utility>

#include "triangle/Except.h"
#include "triangle/ExactPredicates.h"
#include "triangle/cdt/Cdt.h"
#include "triangle/cdt/Mesh.h"

namespace tarvo::triangle::cdt {

std::vector<std::array<int32_t, 3>> Mesh::Interior() const {
  const int32_t n = TriangleCount();
  std::vector<int8_t> parity(static_cast<size_t>(n), -1);
  std::vector<int32_t> queue;
  queue.reserve(static_cast<size_t>(n));
  const int32_t start = vertexTriangle_[box_];
  parity[start] = 0;
  queue.push_back(start);
  for (size_t head = 0; head < queue.size(); ++head) {
    const int32_t t = queue[head];
    for (int k = 0; k < 3; ++k) {
      const EdgeRef e = Nb(t, k);
      if (e == kNone) continue;
      const int32_t u = Tri(e);
      if (parity[u] >= 0) continue;
      parity[u] = static_cast<int8_t>(parity[t] ^ (Fixed(t, k) ? 1 : 0));
      queue.push_back(u);
    }
  }
  std::vector<std::array<int32_t, 3>> inside;
  inside.reserve(static_cast<size_t>(std::count(parity.begin(), parity.end(), 1)));
  for (int32_t t = 0; t < n; ++t) {
    if (parity[t] != 1) continue;
    if (V(t, 0) >= box_ || V(t, 1) >= box_ || V(t, 2) >= box_) {
      TARVO_THROW_INTER("Region reaches the enclosing box");
    }
    inside.push_back({V(t, 0), V(t, 1), V(t, 2)});
  }
  return inside;
}

std::vector<std::array<int32_t, 3>> TriangulateSegments(const std::vector<Vect2D>& points,
                                                        const std::vector<IndexedEdge>& segments) {
  // Only vertices that some segment uses take part, as on the hgrid route;
  // they go in ring order, which the insertion keeps while it stays cheap.
  std::vector<char> used(points.size(), 0);
  std::vector<int32_t> chosen;
  for (const IndexedEdge& s : segments) {
    for (int32_t v : {s.from, s.to}) {
      if (!used[v]) {
        used[v] = 1;
        chosen.push_back(v);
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
  Mesh mesh(points);
  mesh.InsertAll(chosen);
  mesh.RecoverAll(segments);
  return mesh.Interior();
}

}  // namespace tarvo::triangle::cdt
