// Stable lexicographic order (x, then y) of many points, by a radix sort of
// the coordinates' bit patterns. Ring points come in long sorted runs (along
// an arc, say) that push comparison sorts into their slow paths; the radix
// sort's cost does not depend on the layout, and it skips every byte that
// all points share (the high bytes of device coordinates, the low mantissa
// bytes of integers).
#pragma once

#include <cstdint>
#include <vector>

#include "triangle/Vect2D.h"

namespace tarvo::triangle {

/// Positions 0 .. points.size()-1 ordered by their point, x before y;
/// equal points (-0 equals +0) keep their order. Finite coordinates only.
std::vector<uint32_t> PointOrder(const std::vector<Vect2D>& points);

}  // namespace tarvo::triangle
