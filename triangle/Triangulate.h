// Choice of algorithm behind PolygonRings::Triangulate. Both give the same
// triangles in the same order; kLiteral is the plain form of every phase
// (point location from the first triangle, crossing counts against every
// boundary segment) and serves as the reference that the fast form is
// checked against.
#pragma once

#include "triangle/PolygonRings.h"

namespace tarvo::triangle {

enum class Strategy { kFast, kLiteral };

bool Triangulate(PolygonRings& rings, Strategy strategy);

}  // namespace tarvo::triangle
