// A shortcut of the crossing test for many rings: when no edge of one ring
// can come near an edge of another, each ring needs only its own test. A
// hatch of small squares, a sheet of glyph outlines inside a frame.
//
// Each small ring stands for itself by its bounding box, a large one by the
// boxes of its edges (a frame's box holds everything, its edges' boxes
// hold nothing). The boxes go into a uniform grid; boxes of
// two rings that share a cell are compared exactly. The grid only decides
// which pairs are compared, so rounding in it loses no pair: a point of
// two boxes that overlap falls in a cell of each.
#pragma once

#include <cstddef>
#include <vector>

#include "triangle/RingCrossing.h"
#include "triangle/Vect2D.h"

namespace tarvo::triangle {

/// Whether no two of the rings come near each other: the closed bounding
/// boxes of the edges of ring r (edges[ringStarts[r] .. ringStarts[r+1]),
/// the last ring up to the end) meet no edge's box of another ring. False
/// says nothing (boxes meet, or too many boxes share cells to look at them
/// all: the work stays linear in the number of edges).
bool RingsApart(const std::vector<Vect2D>& points, const std::vector<IndexedEdge>& edges,
                const std::vector<size_t>& ringStarts);

}  // namespace tarvo::triangle
