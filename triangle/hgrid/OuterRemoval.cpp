// Outer-triangle removal: even-odd crossing parity of each triangle's
// centroid against the boundary segments, then removal of the outer ones.
#include <map>

#include "triangle/Except.h"
#include "triangle/hgrid/CentroidRay.h"
#include "triangle/hgrid/HGrid.h"

namespace tarvo::triangle {

void HGrid::FlagOuterTrisLiteral() {
  std::multimap<double, CellHandle> byHeight;
  for (CellHandle t = First(); t != kNullHandle; t = Next(t)) {
    HGrdTri& tri = Tri(t);
    tri.crossings = 0;
    byHeight.emplace(tri.Centroid(*this).y, t);
  }
  for (const CollFSeg& loop : loops) {
    for (const HFroSeg& s : loop.segments) {
      const Vect2D& p = Position(s.node0);
      const Vect2D& q = Position(s.node1);
      const double ylo = p.y < q.y ? p.y : q.y;
      const double yhi = p.y < q.y ? q.y : p.y;
      const auto end = byHeight.upper_bound(yhi);
      for (auto it = byHeight.lower_bound(ylo); it != end; ++it) {
        HGrdTri& tri = Tri(it->second);
        if (RayCrosses(p, q, tri.Centroid(*this))) ++tri.crossings;
      }
    }
  }
  for (CellHandle t = First(); t != kNullHandle; t = Next(t)) {
    Tri(t).outer = (Tri(t).crossings % 2) == 0;
  }
}

// The parity read off the mesh (OuterFlagByMesh.cpp), or the literal count
// where it cannot be.
void HGrid::FlagOuterTrisFast() {
  if (!FlagOuterTrisByMesh()) FlagOuterTrisLiteral();
}

void HGrid::RemoveOuterTris() {
  for (CellHandle t = First(); t != kNullHandle;) {
    const CellHandle next = Next(t);
    if (Tri(t).outer) {
      Tri(t).Detach(*this, t);
      Erase(t);
    }
    t = next;
  }
  // A box corner inside would hand back a point that the caller never gave
  // (only possible when the rings cross each other).
  for (CellHandle t = First(); t != kNullHandle; t = Next(t)) {
    for (NodeHandle n : Tri(t).node) {
      if (nodes[n].index < 0) TARVO_THROW_INTER("RemoveOuterTris - box corner inside !!!");
    }
  }
  if (corner[0] != kNullHandle) nodes.resize(static_cast<size_t>(corner[0]));
  for (NodeHandle& c : corner) c = kNullHandle;
}

}  // namespace tarvo::triangle
