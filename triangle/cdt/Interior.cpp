// Even-odd inside: parity flips across every constraint and nowhere else,
// and the box lies outside. The triangles joined by free edges form the
// regions (found by a union-find in one pass over the triangles in memory
// order, not by a flood that visits them in scattered order); a search over
// the regions, joined by constraints, gives each its parity.
#include <algorithm>
#include <utility>

#include "triangle/Except.h"
#include "triangle/ExactPredicates.h"
#include "triangle/cdt/Cdt.h"
#include "triangle/cdt/Mesh.h"

namespace tarvo::triangle::cdt {

namespace {

int32_t Find(std::vector<int32_t>& parent, int32_t x) {
  while (parent[x] != x) {
    parent[x] = parent[parent[x]];  // path halving
    x = parent[x];
  }
  return x;
}

}  // namespace

std::vector<IndexTriple> Mesh::Interior() const {
  const int32_t n = TriangleCount();
  // Regions: the smallest triangle index of each is its root.
  std::vector<int32_t> parent(static_cast<size_t>(n));
  for (int32_t t = 0; t < n; ++t) parent[t] = t;
  size_t constraints = 0;
  for (int32_t t = 0; t < n; ++t) {
    for (int k = 0; k < 3; ++k) {
      const EdgeRef e = Nb(t, k);
      if (e == kNone) continue;
      const int32_t u = Tri(e);
      if (u > t) continue;  // each edge once
      if (Fixed(t, k)) {
        ++constraints;
        continue;
      }
      const int32_t a = Find(parent, t), b = Find(parent, u);
      if (a != b) parent[std::max(a, b)] = std::min(a, b);
    }
  }
  // Every triangle's entry becomes its region's number. A root comes before
  // the rest of its region and an entry points to a smaller index, so in
  // this order the entry pointed to already holds the number, stored
  // negative (as -1 - number) until the pass ends.
  int32_t regions = 0;
  for (int32_t t = 0; t < n; ++t) {
    if (parent[t] == t) {
      parent[t] = -1 - regions++;
      continue;
    }
    int32_t r = parent[t];
    while (r >= 0) r = parent[r];
    parent[t] = r;
  }
  for (int32_t t = 0; t < n; ++t) parent[t] = -1 - parent[t];
  // Constraints as links between regions, in compressed rows.
  std::vector<int32_t> rowStart(static_cast<size_t>(regions) + 1, 0), links(2 * constraints);
  const auto eachConstraint = [&](auto&& use) {
    for (int32_t t = 0; t < n; ++t) {
      for (int k = 0; k < 3; ++k) {
        const EdgeRef e = Nb(t, k);
        if (e == kNone || !Fixed(t, k) || Tri(e) > t) continue;
        use(parent[t], parent[Tri(e)]);
      }
    }
  };
  eachConstraint([&](int32_t a, int32_t b) {
    ++rowStart[a + 1];
    ++rowStart[b + 1];
  });
  for (int32_t r = 0; r < regions; ++r) rowStart[r + 1] += rowStart[r];
  {
    std::vector<int32_t> fill(rowStart.begin(), rowStart.end() - 1);
    eachConstraint([&](int32_t a, int32_t b) {
      links[fill[a]++] = b;
      links[fill[b]++] = a;
    });
  }
  std::vector<int8_t> parity(static_cast<size_t>(regions), -1);
  std::vector<int32_t> queue;
  queue.reserve(static_cast<size_t>(regions));
  const int32_t outside = parent[vertexTriangle_[box_]];
  parity[outside] = 0;
  queue.push_back(outside);
  for (size_t head = 0; head < queue.size(); ++head) {
    const int32_t r = queue[head];
    for (int32_t i = rowStart[r]; i < rowStart[r + 1]; ++i) {
      const int32_t s = links[i];
      if (parity[s] >= 0) continue;
      parity[s] = static_cast<int8_t>(parity[r] ^ 1);
      queue.push_back(s);
    }
  }
  size_t count = 0;
  for (int32_t t = 0; t < n; ++t) count += parity[parent[t]] == 1 ? 1 : 0;
  std::vector<IndexTriple> inside;
  inside.reserve(count);
  for (int32_t t = 0; t < n; ++t) {
    if (parity[parent[t]] != 1) continue;
    if (V(t, 0) >= box_ || V(t, 1) >= box_ || V(t, 2) >= box_) {
      TARVO_THROW_INTER("Region reaches the enclosing box");
    }
    inside.push_back(IndexTriple{V(t, 0), V(t, 1), V(t, 2)});
  }
  return inside;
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
  mesh.InsertAll(chosen);
  mesh.RecoverAll(segments);
  return mesh.Interior();
}

}  // namespace tarvo::triangle::cdt
