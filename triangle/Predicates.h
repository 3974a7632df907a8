// The numeric predicates behind every decision of the triangulator. The
// tolerances are absolute, in drawing units: the caller's coordinates are
// millimetres of a drawing, so nothing is scaled by the size of the input.
#pragma once

#include "triangle/Vect2D.h"

namespace tarvo::triangle {

// Points closer than this are one point; also the flatness bound of a
// circumcentre, the crossing tolerance and the cone tolerance.
inline constexpr double kPointTolerance = 1e-12;
// Flatness of a triangle in the swap test of the boundary recovery.
inline constexpr double kFlatTolerance = 1e-16;

// Strict ordering with tolerance; points within kPointTolerance on both axes
// compare equal.
bool PointLess(const Vect2D& a, const Vect2D& b);
double Distance(const Vect2D& a, const Vect2D& b);
// Cross(p1 - p0, p2 - p0); positive when p0, p1, p2 run counter-clockwise.
double TwiceArea(const Vect2D& p0, const Vect2D& p1, const Vect2D& p2);
double SignedArea(const Vect2D& p0, const Vect2D& p1, const Vect2D& p2);
// |twice area| below kFlatTolerance.
bool IsFlat(const Vect2D& p0, const Vect2D& p1, const Vect2D& p2);
// Returns true (flat) and leaves c untouched when |D| < kPointTolerance.
bool Circumcentre(const Vect2D& p0, const Vect2D& p1, const Vect2D& p2, Vect2D& c);
// P strictly inside the circle about c through p0 (no tolerance).
bool InCircle(const Vect2D& c, const Vect2D& p0, const Vect2D& p);
Vect2D Centroid(const Vect2D& p0, const Vect2D& p1, const Vect2D& p2);
// P strictly on the right of the directed edge A->B.
bool BeyondEdge(const Vect2D& p, const Vect2D& a, const Vect2D& b);
// P strictly inside the cone opposite the corner V of the counter-clockwise
// triangle A, B, V.
bool InOppositeCone(const Vect2D& v, const Vect2D& a, const Vect2D& b, const Vect2D& p);
// Segment E0E1 properly crosses segment S0S1.
bool SegmentsCross(const Vect2D& s0, const Vect2D& s1, const Vect2D& e0, const Vect2D& e1);

}  // namespace tarvo::triangle
