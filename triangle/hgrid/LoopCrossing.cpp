// The boundary as ReadRings made it (merged nodes, no zero-length segment,
// unclosed rings left out) and the crossing test on it.
#include <cstdio>

#include "triangle/RingCrossing.h"
#include "triangle/hgrid/HGrid.h"

namespace tarvo::triangle {

// Copies positions in node order, so a segment's node handles serve unchanged as indices into
// positions. Both vectors are overwritten, and the segments of all loops run on in one list with
// no mark between loops.
void HGrid::Outline(std::vector<Vect2D>& positions, std::vector<IndexedEdge>& segments) const {
  positions.clear();
  positions.reserve(nodes.size());
  for (const HGrdPnt& n : nodes) positions.push_back(n.position);
  segments.clear();
  for (const CollFSeg& loop : loops) {
    for (const HFroSeg& s : loop.segments) segments.push_back({s.node0, s.node1});
  }
}

// Seventeen significant digits let each double be read back exactly from the message.
void ReportMeeting(std::FILE* stream, const Vect2D segment[2], const Vect2D other[2]) {
  // Two equal ends stand for a single vertex: other = {(1, 2), (1, 2)} prints "passes through
  // vertex (1, 2)".
  if (other[0] == other[1]) {
    std::fprintf(stream,
                 "triangulation refused: the rings cross, edge (%.17g, %.17g)-(%.17g, %.17g) "
                 "passes through vertex (%.17g, %.17g)\n",
                 segment[0].x, segment[0].y, segment[1].x, segment[1].y, other[0].x, other[0].y);
    return;
  }
  std::fprintf(stream,
               "triangulation refused: the rings cross, edge (%.17g, %.17g)-(%.17g, %.17g) meets "
               "edge (%.17g, %.17g)-(%.17g, %.17g)\n",
               segment[0].x, segment[0].y, segment[1].x, segment[1].y, other[0].x, other[0].y,
               other[1].x, other[1].y);
}

// Returns true when a crossing was found, after writing one message for that single pair.
bool ReportCrossing(const std::vector<Vect2D>& positions, const std::vector<IndexedEdge>& segments,
                    std::FILE* stream) {
  size_t a = 0, b = 0;
  // a and b index segments, not positions, and are read only after a true result.
  if (!FindEdgeCrossing(positions, segments, &a, &b)) return false;
  const Vect2D first[2] = {positions[segments[a].from], positions[segments[a].to]};
  const Vect2D second[2] = {positions[segments[b].from], positions[segments[b].to]};
  ReportMeeting(stream, first, second);
  return true;
}

}  // namespace tarvo::triangle
