// The crossing test on the loops as ReadRings made them: merged nodes, no
// zero-length segment, unclosed rings left out.
#include <cstdio>

#include "triangle/RingCrossing.h"
#include "triangle/hgrid/HGrid.h"

namespace tarvo::triangle {

bool HGrid::ReportLoopCrossing(std::FILE* stream) const {
  std::vector<Vect2D> positions;
  positions.reserve(nodes.size());
  for (const HGrdPnt& n : nodes) positions.push_back(n.position);
  std::vector<IndexedEdge> edges;
  for (const CollFSeg& loop : loops) {
    for (const HFroSeg& s : loop.segments) edges.push_back({s.node0, s.node1});
  }
  size_t a = 0, b = 0;
  if (!FindEdgeCrossing(positions, edges, &a, &b)) return false;
  const Vect2D &a0 = positions[edges[a].from], &a1 = positions[edges[a].to];
  const Vect2D &b0 = positions[edges[b].from], &b1 = positions[edges[b].to];
  std::fprintf(stream,
               "triangulation refused: the rings cross, edge (%.17g, %.17g)-(%.17g, %.17g) meets "
               "edge (%.17g, %.17g)-(%.17g, %.17g)\n",
               a0.x, a0.y, a1.x, a1.y, b0.x, b0.y, b1.x, b1.y);
  return true;
}

}  // namespace tarvo::triangle
