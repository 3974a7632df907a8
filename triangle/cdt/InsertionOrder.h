// Insertion order where ring order turns costly: a biased randomized
// insertion order (rounds of doubling size, drawn at random by a fixed hash)
// with each round sorted along a Hilbert curve. The randomness keeps the expected number of flips linear
// whatever the layout (two long rows of points cost quadratic flips in any
// purely spatial order); the curve keeps each point location short.
#pragma once

#include <cstdint>
#include <vector>

#include "triangle/Vect2D.h"

namespace tarvo::triangle::cdt {

/// Position of the cell (x, y), both below 2^order, along the Hilbert curve
/// of 2^order x 2^order cells (order 1 .. 31) that starts at (0, 0) and
/// ends at (2^order - 1, 0).
uint64_t HilbertIndex(uint32_t x, uint32_t y, int order);

/// The chosen points in insertion order; the same input gives the same order.
std::vector<int32_t> InsertionOrder(const std::vector<Vect2D>& points,
                                    const std::vector<int32_t>& chosen);

}  // namespace tarvo::triangle::cdt
