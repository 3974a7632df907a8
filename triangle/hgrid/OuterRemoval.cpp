// Outer-triangle removal: even-odd crossing parity of each triangle's
// centroid against the boundary segments, then removal of the outer ones.
#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

#include "triangle/Except.h"
#include "triangle/Predicates.h"
#include "triangle/hgrid/HGrid.h"

namespace tarvo::triangle {

namespace {

constexpr int kNextSlot[3] = {1, 2, 0};

// The crossing rule: a ray from c towards +x meets the segment p-q. An end
// exactly at the height of c counts as below it; a crossing exactly at c.x
// does not count.
bool RayCrosses(const Vect2D& p, const Vect2D& q, const Vect2D& c) {
  if ((p.y > c.y) == (q.y > c.y)) return false;
  const double x = (q.x - p.x) * (c.y - p.y) / (q.y - p.y) + p.x;
  return x > c.x;
}

}  // namespace

void HGrid::FlagOuterTris() {
  if (strategy_ == Strategy::kFast && FlagOuterTrisByMesh()) return;
  FlagOuterTrisLiteral();
}

void HGrid::FlagOuterTrisLiteral() {
  std::multimap<double, CellHandle> byHeight;
  for (CellHandle t = First(); t != kNullHandle; t = Next(t)) {
    HGrdTri& tri = Tri(t);
    tri.crossings = 0;
    byHeight.emplace(tri.Centroid(*this).y, t);
  }
  for (const CollFSeg& loop : loops) {
    for (const HFroSeg& s : loop.segments) {
      const Vect2D& p = Position(s.node0);
      const Vect2D& q = Position(s.node1);
      const double ylo = p.y < q.y ? p.y : q.y;
      const double yhi = p.y < q.y ? q.y : p.y;
      const auto end = byHeight.upper_bound(yhi);
      for (auto it = byHeight.lower_bound(ylo); it != end; ++it) {
        HGrdTri& tri = Tri(it->second);
        if (RayCrosses(p, q, tri.Centroid(*this))) ++tri.crossings;
      }
    }
  }
  for (CellHandle t = First(); t != kNullHandle; t = Next(t)) {
    Tri(t).outer = (Tri(t).crossings % 2) == 0;
  }
}

// When every boundary segment is an edge of the mesh, the parity of a
// triangle is that of its face of the boundary graph, found by one flood
// over the mesh from the box border (parity 0), flipping across each edge
// once per segment on it. The centroid's own ray agrees with that parity
// whenever no segment could pass within rounding distance of the centroid,
// which holds when the centroid lies well inside its own triangle along its
// height; any other triangle is counted segment by segment as the ray rule
// says. Returns false, leaving nothing changed, when the boundary is not
// part of the mesh.
bool HGrid::FlagOuterTrisByMesh() {
  // The boundary segments at each node (both ends), for counting the
  // segments on a mesh edge: a node has few of them.
  const size_t nodeCount = nodes.size();
  std::vector<int32_t> first(nodeCount + 1, 0);
  size_t segmentCount = 0;
  for (const CollFSeg& loop : loops) {
    for (const HFroSeg& s : loop.segments) {
      ++segmentCount;
      if (s.node0 == s.node1) continue;
      ++first[s.node0 + 1];
      ++first[s.node1 + 1];
    }
  }
  for (size_t n = 0; n < nodeCount; ++n) first[n + 1] += first[n];
  struct End {
    NodeHandle other;
    int32_t segment;
  };
  std::vector<End> ends(static_cast<size_t>(first[nodeCount]));
  std::vector<int32_t> fill(first.begin(), first.end() - 1);
  int32_t id = 0;
  for (const CollFSeg& loop : loops) {
    for (const HFroSeg& s : loop.segments) {
      if (s.node0 != s.node1) {
        ends[fill[s.node0]++] = {s.node1, id};
        ends[fill[s.node1]++] = {s.node0, id};
      }
      ++id;
    }
  }
  std::vector<char> met(segmentCount, 0);
  // Parity of the segments on the edge u-v, marking them met.
  auto segmentsOn = [&](NodeHandle u, NodeHandle v) {
    int8_t parity = 0;
    for (int32_t i = first[u]; i < first[u + 1]; ++i) {
      if (ends[i].other == v) {
        parity ^= 1;
        met[ends[i].segment] = 1;
      }
    }
    return parity;
  };

  const int32_t slots = StoreSize();
  std::vector<int8_t> parity(slots, -1);
  std::vector<CellHandle> queue;
  queue.reserve(count_);
  for (CellHandle t = First(); t != kNullHandle; t = Next(t)) {
    const HGrdTri& tri = Tri(t);
    if (tri.cell[0] == kNullHandle || tri.cell[1] == kNullHandle || tri.cell[2] == kNullHandle) {
      parity[t] = 0;
      queue.push_back(t);
      break;
    }
  }
  for (size_t head = 0; head < queue.size(); ++head) {
    const CellHandle t = queue[head];
    const HGrdTri& tri = Tri(t);
    for (int k = 0; k < 3; ++k) {
      const CellHandle u = tri.cell[k];
      if (u == kNullHandle) continue;
      const int8_t flip = segmentsOn(tri.node[k], tri.node[kNextSlot[k]]);
      const int8_t want = static_cast<int8_t>(parity[t] ^ flip);
      if (parity[u] < 0) {
        parity[u] = want;
        queue.push_back(u);
      } else if (parity[u] != want) {
        return false;
      }
    }
  }
  if (static_cast<int64_t>(queue.size()) != count_) return false;
  id = 0;
  for (const CollFSeg& loop : loops) {
    for (const HFroSeg& s : loop.segments) {
      if (s.node0 != s.node1 && !met[id]) return false;
      ++id;
    }
  }

  // Margin against the rounding of the crossing abscissae.
  double extent = 0.0;
  for (const HGrdPnt& n : nodes) {
    extent = std::fmax(extent, std::fmax(std::fabs(n.position.x), std::fabs(n.position.y)));
  }
  const double margin = std::ldexp(extent, -40);

  std::vector<CellHandle> doubtful;
  for (CellHandle t = First(); t != kNullHandle; t = Next(t)) {
    HGrdTri& tri = Tri(t);
    const Vect2D c = tri.Centroid(*this);
    int left = 0;
    int right = 0;
    for (int k = 0; k < 3; ++k) {
      const Vect2D& p = Position(tri.node[k]);
      const Vect2D& q = Position(tri.node[kNextSlot[k]]);
      if ((p.y > c.y) == (q.y > c.y)) continue;
      const double x = (q.x - p.x) * (c.y - p.y) / (q.y - p.y) + p.x;
      if (x < c.x - margin) {
        ++left;
      } else if (x > c.x + margin) {
        ++right;
      } else {
        left = 9;  // too close to call
      }
    }
    tri.crossings = parity[t];
    if (left != 1 || right != 1) doubtful.push_back(t);
  }
  if (static_cast<double>(doubtful.size()) * static_cast<double>(segmentCount) > 5e7) {
    return false;
  }
  for (CellHandle t : doubtful) {
    HGrdTri& tri = Tri(t);
    const Vect2D c = tri.Centroid(*this);
    int32_t n = 0;
    for (const CollFSeg& loop : loops) {
      for (const HFroSeg& s : loop.segments) {
        if (RayCrosses(Position(s.node0), Position(s.node1), c)) ++n;
      }
    }
    tri.crossings = n;
  }
  for (CellHandle t = First(); t != kNullHandle; t = Next(t)) {
    Tri(t).outer = (Tri(t).crossings % 2) == 0;
  }
  return true;
}

void HGrid::RemoveOuterTris() {
  for (CellHandle t = First(); t != kNullHandle;) {
    const CellHandle next = Next(t);
    if (Tri(t).outer) {
      Tri(t).Detach(*this, t);
      Erase(t);
    }
    t = next;
  }
  // A box corner inside would hand back a point that the caller never gave
  // (only possible when the rings cross each other).
  for (CellHandle t = First(); t != kNullHandle; t = Next(t)) {
    for (NodeHandle n : Tri(t).node) {
      if (nodes[n].index < 0) TARVO_THROW_INTER("RemoveOuterTris - box corner inside !!!");
    }
  }
  if (corner[0] != kNullHandle) nodes.resize(static_cast<size_t>(corner[0]));
  for (NodeHandle& c : corner) c = kNullHandle;
}

}  // namespace tarvo::triangle
