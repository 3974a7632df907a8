// Exact orientation and in-circle tests on doubles. A floating-point filter
// answers almost every call; when its error bound cannot decide the sign,
// the determinant is evaluated exactly with expansion arithmetic (sums of
// non-overlapping doubles). Needs round-to-nearest double arithmetic without
// extended intermediates or fused multiply-add, which the build ensures.
// Exact for finite inputs whose products neither overflow nor underflow
// (magnitudes between about 1e-140 and 1e140, or zero).
#pragma once

#include "triangle/Vect2D.h"

namespace tarvo::triangle::exact {

/// Sign of Cross(b - a, c - a): +1 when a, b, c run counter-clockwise, -1
/// clockwise, 0 when they are collinear.
int Orient(const Vect2D& a, const Vect2D& b, const Vect2D& c);

/// +1 when d lies strictly inside the circle through a, b, c, -1 strictly
/// outside, 0 on it; a, b, c counter-clockwise (the sign flips for clockwise
/// ones).
int InCircle(const Vect2D& a, const Vect2D& b, const Vect2D& c, const Vect2D& d);

}  // namespace tarvo::triangle::exact
