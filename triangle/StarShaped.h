// A shortcut of the crossing test for one ring that is star-shaped: a ring
// that winds once around a point, every edge passing that point on the same
// side, is simple. The edges' angular sectors about the point then tile the
// circle once, so edges that are not neighbours lie in sectors apart, and
// neighbours meet only on the ray through their shared vertex.
//
// Circles, ellipses, convex outlines and regular stars have their area
// centroid in the kernel; rings whose kernel is small and off the centroid
// (random radii about a centre) get a point of the kernel from a linear
// program in floating point. Either point is only a candidate: the test on
// it is exact, and a ring that fails it goes to the sweep.
#pragma once

#include <cstddef>

#include "triangle/SweepStatus.h"
#include "triangle/Vect2D.h"

namespace tarvo::triangle::star {

/// Whether the closed ring (points[0 .. size), repeated points skipped, the
/// last joined to the first) winds exactly once around c with c strictly on
/// one side of every edge. Exact.
bool WindsOnceAround(const Vect2D* points, size_t size, const Vect2D& c,
                     const sweep::Orientation& orient);

/// True when the ring is shown simple by a point of its kernel: no edges
/// cross, overlap or touch. False says nothing: the ring may still be
/// simple. Linear in the ring's size (the program in expectation).
bool ShownSimple(const Vect2D* points, size_t size);

}  // namespace tarvo::triangle::star
