// The boundary of the rings without the grid: what HGrid::ReadRings (in its
// fast form) and HGrid::Outline make together, for a route that needs no
// grid.
#pragma once

#include <cstdint>
#include <vector>

#include "triangle/RingCrossing.h"
#include "triangle/Vect2D.h"

namespace tarvo::triangle {

struct RingOutline {
  std::vector<Vect2D> positions;      // the merged nodes, in the grid's order
  std::vector<IndexedEdge> segments;  // the loops' segments, loop after loop
  // For each node, its first input point; empty when that is the node's
  // own number for every node.
  std::vector<int32_t> pointIndex;
};

/// The same nodes, segments and point indices as reading the rings into a
/// grid and taking its outline, built straight from the points: every array
/// sized once, no copy of the nodes. positions has room for four more.
void ReadOutline(const std::vector<Vect2D>& points, const std::vector<int32_t>& ringSizes,
                 RingOutline& out);

}  // namespace tarvo::triangle
