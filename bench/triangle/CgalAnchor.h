// CGAL's constrained Delaunay triangulation of the same rings, the anchor of
// the route benchmark; built only when CGAL was found (it is never part of
// the driver).
#pragma once

#include <cstddef>

#include "triangle/PolygonRings.h"

namespace tarvo::bench {

bool HaveCgal();
// Triangulates the rings (input order, or CGAL's spatial sort of the points
// first) and marks the even-odd inside; returns the number of inside faces.
size_t CgalTriangulate(const triangle::PolygonRings& rings, bool sorted);

}  // namespace tarvo::bench
