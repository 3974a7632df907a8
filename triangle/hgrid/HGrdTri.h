// Triangle (cell) of the mesh and the operations that insertion, recovery and
// outer removal share.
#pragma once

#include <cstdint>
#include <cstdio>

#include "triangle/Vect2D.h"
#include "triangle/hgrid/Handles.h"

namespace tarvo::triangle {

class HGrid;

struct HGrdTri {
  // Corners, counter-clockwise.
  NodeHandle node[3] = {kNullHandle, kNullHandle, kNullHandle};
  // cell[i]: the neighbour across node[i] -> node[(i + 1) % 3].
  CellHandle cell[3] = {kNullHandle, kNullHandle, kNullHandle};
  bool outer = false;
  Vect2D centre;
  int32_t crossings = 0;

  // Circumcentre into centre; true (flat) leaves centre unchanged.
  bool ComputeCentre(const HGrid& grid);
  bool InCircle(const HGrid& grid, const Vect2D& p) const;
  // First neighbour (slots 0, 1, 2) across an edge that p lies beyond.
  // Skipping the edge towards from changes nothing when the walk came from
  // there: the edge test is exactly antisymmetric, so p, beyond it seen from
  // the other side, is never beyond it seen from this one.
  CellHandle Walk(const HGrid& grid, const Vect2D& p, CellHandle from = kNullHandle) const;
  // False exactly when p lies in the cone opposite the corner facing from.
  bool Admits(const HGrid& grid, CellHandle from, const Vect2D& p) const;
  bool NotFlat(const HGrid& grid) const;
  double Area(const HGrid& grid) const;
  Vect2D Centroid(const HGrid& grid) const;
  // Stores h as neighbour across the edge that this triangle shares with it.
  void SetNeighbour(const HGrid& grid, CellHandle h);
  void ClearRef(CellHandle t);
  // Every neighbour forgets this triangle (self is this triangle's handle).
  void Detach(HGrid& grid, CellHandle self) const;
  // One Tecplot zone of its own.
  void WriteCell(const HGrid& grid, std::FILE* stream) const;
};

// Flips the diagonal shared by the neighbours a (handle ha) and b (handle hb).
// With relink, the outer neighbours that change sides are told.
void Swap(HGrid& grid, CellHandle ha, HGrdTri& a, CellHandle hb, HGrdTri& b, bool relink);

}  // namespace tarvo::triangle
