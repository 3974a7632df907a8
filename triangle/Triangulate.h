// The routes behind PolygonRings::Triangulate. The hgrid route comes in
// two forms that give the same triangles in the same order; kLiteral is the
// plain form of every phase (point location from the first triangle,
// crossing counts against every boundary segment) and serves as the
// reference that the fast form is checked against.
#pragma once

#include "triangle/PolygonRings.h"

namespace tarvo::triangle {

enum class Strategy { kFast, kLiteral };

// Refuses rings whose edges cross (RingCrossing.h) with a reason on standard
// error before any phase runs.
bool Triangulate(PolygonRings& rings, Strategy strategy);
// The phases on any rings, crossing ones included: for studying what they
// make of rings that no triangulation fits.
bool TriangulateUnchecked(PolygonRings& rings, Strategy strategy);
// The constrained Delaunay route alone (crossing test first).
// PolygonRings::Triangulate chooses between the two routes.
bool TriangulateRobust(PolygonRings& rings);

}  // namespace tarvo::triangle
