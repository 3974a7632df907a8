/*
 * Tests points against a triangle, measures it and keeps the links between neighbours in step.
 * Corners and neighbours share slot numbers, so methods find one slot and reach the others through
 * the two tables below. Insertion locates with Walk, grows the cavity with Admits and InCircle,
 * cuts removed triangles loose with Detach and ties new ones in with SetNeighbour. Positions are
 * read from the grid, but the circle test relies on the stored centre, so ComputeCentre must come
 * first.
 */
#include "triangle/hgrid/HGrdTri.h"

#include <cmath>

#include "triangle/Predicates.h"
#include "triangle/hgrid/HGrid.h"

namespace tarvo::triangle {

namespace {
constexpr int kNextSlot[3] = {1, 2, 0};
constexpr int kPrevSlot[3] = {2, 0, 1};
}  // namespace

bool HGrdTri::ComputeCentre(const HGrid& grid) {
  return Circumcentre(grid.Position(node[0]), grid.Position(node[1]), grid.Position(node[2]),
                      centre);
}

// The radius is taken from node[0], so centre must belong to the present corners; Swap changes
// corners without refreshing it.
bool HGrdTri::InCircle(const HGrid& grid, const Vect2D& p) const {
  return triangle::InCircle(centre, grid.Position(node[0]), p);
}

CellHandle HGrdTri::Walk(const HGrid& grid, const Vect2D& p, CellHandle from) const {
  for (int k = 0; k < 3; ++k) {
    if (cell[k] == kNullHandle || cell[k] == from) continue;
    if (BeyondEdge(p, grid.Position(node[k]), grid.Position(node[kNextSlot[k]]))) return cell[k];
  }
  // Also reached when p lies beyond an edge that has no neighbour, so null alone does not prove
  // that p is inside.
  return kNullHandle;
}

bool HGrdTri::Admits(const HGrid& grid, CellHandle from, const Vect2D& p) const {
  int k = 0;
  while (k < 3 && cell[k] != from) ++k;
  if (k == 3) return true;  // not a neighbour: callers never ask
  // The shared edge starts at slot k, so the corner off it is the slot before: for k = 1 the edge
  // is 1->2 and the corner 0.
  const Vect2D& v = grid.Position(node[kPrevSlot[k]]);
  const Vect2D& a = grid.Position(node[k]);
  const Vect2D& b = grid.Position(node[kNextSlot[k]]);
  return !InOppositeCone(v, a, b, p);
}

bool HGrdTri::NotFlat(const HGrid& grid) const {
  return std::fabs(TwiceArea(grid.Position(node[0]), grid.Position(node[1]),
                             grid.Position(node[2]))) >= kFlatTolerance;
}

double HGrdTri::Area(const HGrid& grid) const {
  return SignedArea(grid.Position(node[0]), grid.Position(node[1]), grid.Position(node[2]));
}

Vect2D HGrdTri::Centroid(const HGrid& grid) const {
  return triangle::Centroid(grid.Position(node[0]), grid.Position(node[1]), grid.Position(node[2]));
}

// Both triangles run counter-clockwise, so a shared edge 5->8 here is 8->5 there. Only this side
// is stored, and without a shared edge nothing changes.
void HGrdTri::SetNeighbour(const HGrid& grid, CellHandle h) {
  const HGrdTri& o = grid.Tri(h);
  // The other triangle's edges in the order (0->1), (2->0), (1->2).
  static constexpr int kOrder[3][2] = {{0, 1}, {2, 0}, {1, 2}};
  for (int i = 0; i < 3; ++i) {
    const NodeHandle s = node[i];
    const NodeHandle e = node[kNextSlot[i]];
    for (const auto& oe : kOrder) {
      if (o.node[oe[0]] == e && o.node[oe[1]] == s) {
        cell[i] = h;
        return;
      }
    }
  }
}

void HGrdTri::ClearRef(CellHandle t) {
  for (CellHandle& c : cell) {
    if (c == t) c = kNullHandle;
  }
}

void HGrdTri::Detach(HGrid& grid, CellHandle self) const {
  for (CellHandle c : cell) {
    if (c != kNullHandle) grid.Tri(c).ClearRef(self);
  }
}

void Swap(HGrid& grid, CellHandle ha, HGrdTri& a, CellHandle hb, HGrdTri& b, bool relink) {
  // Slot 2 is taken untested when 0 and 1 fail, so a and b must really be neighbours.
  int i = 0;
  while (i < 2 && a.cell[i] != hb) ++i;
  int j = 0;
  while (j < 2 && b.cell[j] != ha) ++j;
  const NodeHandle p = a.node[i];
  const NodeHandle q = a.node[kNextSlot[i]];
  const NodeHandle an = a.node[kPrevSlot[i]];
  const NodeHandle bn = b.node[kPrevSlot[j]];
  const CellHandle an1 = a.cell[kNextSlot[i]];
  const CellHandle an2 = a.cell[kPrevSlot[i]];
  const CellHandle bn1 = b.cell[kNextSlot[j]];
  const CellHandle bn2 = b.cell[kPrevSlot[j]];

  // From a = (p, q, an) and b = (q, p, bn) come a = (bn, an, p) and b = (an, bn, q), with the new
  // diagonal in slot 0 of both.
  a.node[0] = bn;
  a.node[1] = an;
  a.node[2] = p;
  a.cell[0] = hb;
  a.cell[1] = an2;
  a.cell[2] = bn1;

  b.node[0] = an;
  b.node[1] = bn;
  b.node[2] = q;
  b.cell[0] = ha;
  b.cell[1] = bn2;
  b.cell[2] = an1;

  if (!relink) return;
  // Only bn1 and an1 change sides; an2 stays with a and bn2 with b, so their links already hold.
  if (bn1 != kNullHandle) {
    for (CellHandle& c : grid.Tri(bn1).cell) {
      if (c == hb) {
        c = ha;
        break;
      }
    }
  }
  if (an1 != kNullHandle) {
    for (CellHandle& c : grid.Tri(an1).cell) {
      if (c == ha) {
        c = hb;
        break;
      }
    }
  }
}

}  // namespace tarvo::triangle
