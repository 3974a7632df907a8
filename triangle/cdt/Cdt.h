// The robust route: a constrained Delaunay triangulation of the boundary
// segments with exact predicates, the even-odd inside found by a flood fill
// that flips parity across every constraint. Works on the nodes and loops as
// ReadRings made them, so merging and input indices are those of the
// specified route.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "triangle/RingCrossing.h"
#include "triangle/Vect2D.h"

namespace tarvo::triangle::cdt {

/// Triangles inside the even-odd region of the segments, counter-clockwise,
/// as indices into points. The segments must not cross (RingsCross);
/// internal failures leave by ExceptInter.
std::vector<std::array<int32_t, 3>> TriangulateSegments(const std::vector<Vect2D>& points,
                                                        const std::vector<IndexedEdge>& segments);

}  // namespace tarvo::triangle::cdt
