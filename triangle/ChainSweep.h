// A shortcut of the crossing test for one ring made of few long chains
// along which the points rise in sweep order (x, then y): a spiral, a
// meander, a ring wound a few times around. The sweep of RingCrossing.cpp
// sorts every vertex and keeps every edge in a tree; here the chains
// themselves are the status, a short array in their order along the sweep
// line, and the next vertex comes from a heap of the chains, each of whose
// vertices already stand in order. Each vertex then costs one step of the
// heap and a test of the chain's new edge against its two neighbours.
//
// The test is stricter than the sweep's: the first contact of any two
// edges but neighbours along the ring at their shared vertex — touching
// included — ends it with "not shown", and the sweep decides.
#pragma once

#include <cstddef>

#include "triangle/RingView.h"
#include "triangle/Vect2D.h"

namespace tarvo::triangle::chains {

/// True when the closed ring (points[0 .. size), repeated points skipped,
/// the last joined to the first) is shown simple by a sweep over its rising
/// chains: no edges cross, overlap or touch, but neighbours at their shared
/// vertex. False says nothing: the ring may still be simple (or has too
/// many chains for this sweep to pay). Exact; O(n log k) for k chains.
bool ShownSimple(const Vect2D* points, size_t size);

/// The same on a ring already read.
bool ShownSimple(const RingView& ring);

}  // namespace tarvo::triangle::chains
