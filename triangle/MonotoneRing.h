// A shortcut of the crossing test for one ring made of two chains monotone
// in x (or in y): from its leftmost points to its rightmost ones x never
// turns back, nor on the way back. Such a ring is simple when, on the
// vertical line through each of its vertices, the two chains' cuts lie
// strictly apart, one chain below the other all along: between two such
// lines each chain is one straight edge, so they cannot meet there either.
// Walking both chains in x side by side tests that with at most one
// orientation per vertex, where the sweep sorts every vertex and keeps a
// status. Combs, bar charts, profiles and convex outlines are such rings.
//
// Edges along the line (a comb's teeth) are allowed where every run of
// vertices on one line moves one way along it; the leftmost and rightmost
// runs join the chains' ends. Anything else — chains that touch, a run that
// turns back, more than two chains — is left to the sweep.
#pragma once

#include <cstddef>

#include "triangle/RingView.h"
#include "triangle/Vect2D.h"

namespace tarvo::triangle::monotone {

/// True when the closed ring (points[0 .. size), repeated points skipped,
/// the last joined to the first) is shown simple as two chains monotone in
/// x or in y: no edges cross, overlap or touch, but neighbours at their
/// shared vertex. False says nothing: the ring may still be simple. Exact,
/// linear in the ring's size.
bool ShownSimple(const Vect2D* points, size_t size);

/// The same on a ring already read.
bool ShownSimple(const RingView& ring);

}  // namespace tarvo::triangle::monotone
