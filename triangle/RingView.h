// One closed ring as the crossing test's shortcuts read it: its vertices
// without repeated points (the caller's own points unless some repeat),
// where its extremes lie, and whether the plain orientation suits it.
#pragma once

#include <cstddef>
#include <vector>

#include "triangle/Vect2D.h"

namespace tarvo::triangle {

struct RingView {
  const Vect2D* v = nullptr;  // the vertices, the last joined to the first
  size_t m = 0;
  bool plain = false;  // every coordinate fits sweep::Orientation's plain form
  // First vertices of least and greatest x, and of y.
  size_t xlo = 0, xhi = 0, ylo = 0, yhi = 0;
  std::vector<Vect2D> own;  // a copy, only where points repeat
};

/// Reads points[0 .. size) as a closed ring (the last point joined to the
/// first, repeated points skipped). False when a coordinate is not finite
/// or fewer than three vertices remain.
bool ReadRing(const Vect2D* points, size_t size, RingView& ring);

}  // namespace tarvo::triangle
