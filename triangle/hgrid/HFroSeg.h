// Directed segments: boundary loops of the input rings and cavity fronts.
#pragma once

#include <vector>

#include "triangle/hgrid/Handles.h"

namespace tarvo::triangle {

struct HFroSeg {
  NodeHandle node0 = kNullHandle;
  NodeHandle node1 = kNullHandle;
  // Cavity fronts only: the removed triangle inside and the kept one across.
  CellHandle innerCell = kNullHandle;
  CellHandle outerCell = kNullHandle;
};

// Ordered segments owned by value.
struct CollFSeg {
  std::vector<HFroSeg> segments;
};

}  // namespace tarvo::triangle
