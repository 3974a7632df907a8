// Insertion order along a Hilbert curve: consecutive points lie close, so
// each point location walks only a few triangles from the last insertion.
#pragma once

#include <cstdint>
#include <vector>

#include "triangle/Vect2D.h"

namespace tarvo::triangle::cdt {

/// The indices of the chosen points sorted along a Hilbert curve over their
/// bounding box; ties keep the given order.
std::vector<int32_t> HilbertOrder(const std::vector<Vect2D>& points,
                                  const std::vector<int32_t>& chosen);

}  // namespace tarvo::triangle::cdt
