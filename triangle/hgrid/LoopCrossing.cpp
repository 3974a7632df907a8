// The boundary as ReadRings made it (merged nodes, no zero-length segment,
// unclosed rings left out) and the crossing test on it.
#include <cstdio>

#include "triangle/RingCrossing.h"
#include "triangle/hgrid/HGrid.h"

namespace tarvo::triangle {

void HGrid::Outline(std::vector<Vect2D>& positions, std::vector<IndexedEdge>& segments) const {
  positions.clear();
  positions.reserve(nodes.size());
  for (const HGrdPnt& n : nodes) positions.push_back(n.position);
  segments.clear();
  for (const CollFSeg& loop : loops) {
    for (const HFroSeg& s : loop.segments) segments.push_back({s.node0, s.node1});
  }
}

bool ReportCrossing(const std::vector<Vect2D>& positions, const std::vector<IndexedEdge>& segments,
                    std::FILE* stream) {
  size_t a = 0, b = 0;
  if (!FindEdgeCrossing(positions, segments, &a, &b)) return false;
  const Vect2D &a0 = positions[segments[a].from], &a1 = positions[segments[a].to];
  const Vect2D &b0 = positions[segments[b].from], &b1 = positions[segments[b].to];
  std::fprintf(stream,
               "triangulation refused: the rings cross, edge (%.17g, %.17g)-(%.17g, %.17g) meets "
               "edge (%.17g, %.17g)-(%.17g, %.17g)\n",
               a0.x, a0.y, a1.x, a1.y, b0.x, b0.y, b1.x, b1.y);
  return true;
}

}  // namespace tarvo::triangle
