// Exact test whether the edges of closed rings cross or overlap, the
// condition under which no triangulation of the rings exists.
//
// What counts: two edges that cross, that overlap along a stretch (also a
// ring running back along its own edge), or a vertex lying inside another
// edge (a T-junction). What does not: edges that only share an end vertex,
// whether of one ring (two lobes touching at a vertex) or of two; and
// zero-length edges (a repeated point, the repeated closing point), which
// are skipped. Such rings still bound a region whose even-odd inside is
// well defined edge by edge, so they can be triangulated.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "triangle/Vect2D.h"

namespace tarvo::triangle {

/// True when edges of the closed rings cross, overlap along a stretch, or a
/// vertex lies inside another edge; edges that only share an end vertex do
/// not count. Rings as in PolygonRings (each ring's last point repeats its
/// first; ring sizes include the repeat). Exact, O(n log n).
bool RingsCross(const std::vector<Vect2D>& points, const std::vector<int32_t>& ringSizes);

/// Two edges that meet, each named by the points it joins.
struct EdgePair {
  Vect2D first[2];
  Vect2D second[2];
};

/// As above; when the rings cross, one pair of offending edges goes to found.
/// A ring whose last point differs from its first is closed by an edge back
/// to its first point; a ring size that leaves the points ends the rings. A
/// non-finite coordinate counts as a crossing (no order exists for it).
bool RingsCross(const std::vector<Vect2D>& points, const std::vector<int32_t>& ringSizes,
                EdgePair* found);

/// One edge between two entries of a point list.
struct IndexedEdge {
  int32_t from;
  int32_t to;
};

/// The core of the test on edges given as point indices (no zero-length
/// edge among them). Returns the positions in edges of two that meet, or
/// false.
bool FindEdgeCrossing(const std::vector<Vect2D>& points, const std::vector<IndexedEdge>& edges,
                      size_t* first, size_t* second);

}  // namespace tarvo::triangle
