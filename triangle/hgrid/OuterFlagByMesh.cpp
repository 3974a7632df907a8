// Outer-triangle flagging read off the mesh, for a boundary that is part of
// it: the parity of every face of the boundary graph comes from one flood
// over the mesh, and the centroid's ray is counted segment by segment only
// where rounding could make it disagree with that parity.
#include <cmath>
#include <cstdint>
#include <vector>

#include "triangle/hgrid/CentroidRay.h"
#include "triangle/hgrid/HGrid.h"

namespace tarvo::triangle {

namespace {

constexpr int kNextSlot[3] = {1, 2, 0};

// The margin by which a crossing must miss a centroid to count as clear, as
// a power of two of the largest coordinate. The abscissa formula's five
// roundings, on terms at most twice that coordinate, move a crossing by less
// than 2^-48 of it; 2^-40 leaves a wide gap. A wider margin would only send
// more triangles to the exact count.
constexpr int kMarginExponent = -40;

// A cap on the exact count of the doubtful triangles, which tests each of
// them against every segment: past this many ray tests the literal form,
// which tests each segment only against the triangles whose centroids lie
// within its height range, counts instead.
constexpr double kMaxDoubtfulRayTests = 5e7;

// The boundary segments at each node (both ends), for counting the segments
// on a mesh edge: a node has few of them. Segments are numbered in loop
// order; one whose two ends are one node lies on no edge.
class SegmentsAtNodes {
 public:
  SegmentsAtNodes(size_t nodeCount, const std::vector<CollFSeg>& loops) : first_(nodeCount + 1, 0) {
    for (const CollFSeg& loop : loops) {
      for (const HFroSeg& s : loop.segments) {
        met_.push_back(0);
        if (s.node0 == s.node1) continue;
        ++first_[s.node0 + 1];
        ++first_[s.node1 + 1];
      }
    }
    for (size_t n = 0; n < nodeCount; ++n) first_[n + 1] += first_[n];
    ends_.resize(static_cast<size_t>(first_[nodeCount]));
    std::vector<int32_t> fill(first_.begin(), first_.end() - 1);
    int32_t id = 0;
    for (const CollFSeg& loop : loops) {
      for (const HFroSeg& s : loop.segments) {
        if (s.node0 != s.node1) {
          ends_[fill[s.node0]++] = {s.node1, id};
          ends_[fill[s.node1]++] = {s.node0, id};
        }
        ++id;
      }
    }
  }

  size_t SegmentCount() const { return met_.size(); }

  // Parity of the number of segments on the edge u-v; marks them met.
  int8_t ParityOn(NodeHandle u, NodeHandle v) {
    int8_t parity = 0;
    for (int32_t i = first_[u]; i < first_[u + 1]; ++i) {
      if (ends_[i].other == v) {
        parity ^= 1;
        met_[ends_[i].segment] = 1;
      }
    }
    return parity;
  }

  // True when every segment that can lie on an edge was met on one.
  bool AllMet(const std::vector<CollFSeg>& loops) const {
    int32_t id = 0;
    for (const CollFSeg& loop : loops) {
      for (const HFroSeg& s : loop.segments) {
        if (s.node0 != s.node1 && !met_[id]) return false;
        ++id;
      }
    }
    return true;
  }

 private:
  struct End {
    NodeHandle other;
    int32_t segment;
  };
  std::vector<int32_t> first_;  // ends of node n: [first_[n], first_[n + 1])
  std::vector<End> ends_;
  std::vector<char> met_;  // by segment number
};

// The parity of each triangle's face (by handle), flooded from a triangle on
// the box border (parity 0) and flipped across each edge once per segment
// on it. False when the flood contradicts itself, as a segment that is not
// an edge makes it, or does not reach every triangle.
bool FloodFaceParity(const HGrid& grid, SegmentsAtNodes& segments, std::vector<int8_t>& parity) {
  parity.assign(static_cast<size_t>(grid.StoreSize()), -1);
  std::vector<CellHandle> queue;
  queue.reserve(static_cast<size_t>(grid.TriangleCount()));
  for (CellHandle t = grid.First(); t != kNullHandle; t = grid.Next(t)) {
    const HGrdTri& tri = grid.Tri(t);
    if (tri.cell[0] == kNullHandle || tri.cell[1] == kNullHandle || tri.cell[2] == kNullHandle) {
      parity[t] = 0;
      queue.push_back(t);
      break;
    }
  }
  for (size_t head = 0; head < queue.size(); ++head) {
    const CellHandle t = queue[head];
    const HGrdTri& tri = grid.Tri(t);
    for (int k = 0; k < 3; ++k) {
      const CellHandle u = tri.cell[k];
      if (u == kNullHandle) continue;
      const int8_t flip = segments.ParityOn(tri.node[k], tri.node[kNextSlot[k]]);
      const int8_t want = static_cast<int8_t>(parity[t] ^ flip);
      if (parity[u] < 0) {
        parity[u] = want;
        queue.push_back(u);
      } else if (parity[u] != want) {
        return false;
      }
    }
  }
  return static_cast<int64_t>(queue.size()) == grid.TriangleCount();
}

double ClearMargin(const HGrid& grid) {
  double extent = 0.0;
  for (const HGrdPnt& n : grid.nodes) {
    extent = std::fmax(extent, std::fmax(std::fabs(n.position.x), std::fabs(n.position.y)));
  }
  return std::ldexp(extent, kMarginExponent);
}

// True when the ray from the centroid c surely gives the parity of its
// face: the height of c crosses the triangle's own edges once clearly to the
// left of c and once clearly to the right. Every segment, being an edge of
// the mesh, then meets that height outside the triangle, clearly away from
// c, where rounding cannot carry it across.
bool RayClearOfEdges(const HGrid& grid, const HGrdTri& tri, const Vect2D& c, double margin) {
  int left = 0;
  int right = 0;
  for (int k = 0; k < 3; ++k) {
    const Vect2D& p = grid.Position(tri.node[k]);
    const Vect2D& q = grid.Position(tri.node[kNextSlot[k]]);
    if (!StraddlesHeight(p, q, c)) continue;
    const double x = CrossingAbscissa(p, q, c);
    if (x < c.x - margin) {
      ++left;
    } else if (x > c.x + margin) {
      ++right;
    } else {
      return false;  // too close to call
    }
  }
  return left == 1 && right == 1;
}

// The triangles whose rays must be counted segment by segment, in list order.
std::vector<CellHandle> DoubtfulTriangles(const HGrid& grid) {
  const double margin = ClearMargin(grid);
  std::vector<CellHandle> doubtful;
  for (CellHandle t = grid.First(); t != kNullHandle; t = grid.Next(t)) {
    const HGrdTri& tri = grid.Tri(t);
    if (!RayClearOfEdges(grid, tri, tri.Centroid(grid), margin)) doubtful.push_back(t);
  }
  return doubtful;
}

// The ray rule itself: the segments that the ray from c towards +x crosses.
int32_t CountRayCrossings(const HGrid& grid, const Vect2D& c) {
  int32_t n = 0;
  for (const CollFSeg& loop : grid.loops) {
    for (const HFroSeg& s : loop.segments) {
      if (RayCrosses(grid.Position(s.node0), grid.Position(s.node1), c)) ++n;
    }
  }
  return n;
}

}  // namespace

// Returns false, leaving the triangles as they were, when the boundary is not
// part of the mesh or the doubtful triangles would cost too much.
bool HGrid::FlagOuterTrisByMesh() {
  SegmentsAtNodes segments(nodes.size(), loops);
  std::vector<int8_t> parity;
  if (!FloodFaceParity(*this, segments, parity) || !segments.AllMet(loops)) return false;
  const std::vector<CellHandle> doubtful = DoubtfulTriangles(*this);
  if (static_cast<double>(doubtful.size()) * static_cast<double>(segments.SegmentCount()) >
      kMaxDoubtfulRayTests) {
    return false;
  }
  for (CellHandle t = First(); t != kNullHandle; t = Next(t)) Tri(t).crossings = parity[t];
  for (CellHandle t : doubtful) Tri(t).crossings = CountRayCrossings(*this, Tri(t).Centroid(*this));
  for (CellHandle t = First(); t != kNullHandle; t = Next(t)) {
    Tri(t).outer = (Tri(t).crossings % 2) == 0;
  }
  return true;
}

}  // namespace tarvo::triangle
