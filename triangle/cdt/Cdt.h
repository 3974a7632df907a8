// The robust route: a constrained Delaunay triangulation of the boundary
// segments with exact predicates, the even-odd inside found by a flood fill
// that flips parity across every constraint. Works on the nodes and loops as
// ReadRings made them, so merging and input indices are those of the
// hgrid route.
#pragma once

#include <cstdint>
#include <vector>

#include "triangle/PolygonRings.h"
#include "triangle/RingCrossing.h"
#include "triangle/Vect2D.h"

namespace tarvo::triangle::cdt {

/// Thrown when the recovery meets two segments that cross or overlap, or a
/// vertex inside a segment: the same cases as RingsCross, found on the way.
struct SegmentsMeet {
  Vect2D segment[2];
  // The other segment; or a vertex inside the first (both ends equal).
  Vect2D other[2];
};

/// Triangles inside the even-odd region of the segments, counter-clockwise,
/// as indices into points (taken over: the mesh appends its box to them).
/// Segments that meet other than at a shared end leave by SegmentsMeet;
/// internal failures by ExceptInter.
std::vector<IndexTriple> TriangulateSegments(std::vector<Vect2D> points,
                                             const std::vector<IndexedEdge>& segments);

}  // namespace tarvo::triangle::cdt
