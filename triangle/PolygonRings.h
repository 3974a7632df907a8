// Facade of the triangulator: the rings of one polygon in, triangles out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "triangle/Vect2D.h"

namespace tarvo::triangle {

// Three indices into PolygonRings::points; the triangle a, b, c runs
// counter-clockwise.
struct IndexTriple {
  int32_t a;
  int32_t b;
  int32_t c;
};

// Filled by the caller for one polygon and discarded afterwards. Inside and
// outside follow the even-odd rule over all rings, so rings inside rings make
// holes. A ring is used only when closed: its last point repeats its first
// (within 1e-12), and the repeat counts in its size.
struct PolygonRings {
  std::vector<Vect2D> points;
  std::vector<int32_t> ringSizes;
  std::vector<IndexTriple> triangles;

  // Appends the triangles inside the polygon; prints progress lines on
  // standard output. Returns false when the triangulator gave up (the reason
  // is reported on standard error); triangles is then left unchanged.
  bool Triangulate();
  // Copies the corners of triangle i; false when i is out of range.
  bool GetTriangle(size_t i, Vect2D out[3]) const;
};

}  // namespace tarvo::triangle
