// Node of the mesh.
#pragma once

#include <cstdint>

#include "triangle/Vect2D.h"

namespace tarvo::triangle {

struct HGrdPnt {
  Vect2D position;
  // Position in the caller's points of the first input point that fell on
  // this node; the box corners carry none (-1).
  int32_t index = -1;
};

}  // namespace tarvo::triangle
