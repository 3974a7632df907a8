// The fast form's point location: an index of the inserted nodes, each with
// a triangle at it, so that a walk starts near its target instead of at the
// oldest triangle of the mesh.
#include <cmath>

#include "triangle/Predicates.h"
#include "triangle/hgrid/HGrid.h"

namespace tarvo::triangle {

namespace {

constexpr int kNextSlot[3] = {1, 2, 0};

}  // namespace

void HGrid::StartLocationIndex() {
  Vect2D lo = nodes.front().position, hi = lo;
  for (NodeHandle i = 0; i < corner[0]; ++i) {
    const Vect2D& q = nodes[i].position;
    lo = Vect2D(std::fmin(lo.x, q.x), std::fmin(lo.y, q.y));
    hi = Vect2D(std::fmax(hi.x, q.x), std::fmax(hi.y, q.y));
  }
  buckets_.Reset(lo, hi, static_cast<size_t>(corner[0]));
  nodeCell_.assign(nodes.size(), kNullHandle);
}

// The new node and the corners of its fan, each with a fan triangle.
void HGrid::NoteFan(NodeHandle n, const Fan& fan) {
  buckets_.Add(n, Position(n));
  for (CellHandle h = fan.first;; h = Tri(h).cell[1]) {
    const HGrdTri& tri = Tri(h);
    nodeCell_[tri.node[0]] = nodeCell_[tri.node[1]] = h;
    if (h == fan.last) break;
  }
  nodeCell_[n] = fan.first;
}

bool HGrid::WalkTowards(CellHandle& t, const Vect2D& p, int64_t limit) const {
  CellHandle from = kNullHandle;
  for (int64_t steps = 0;; ++steps) {
    const CellHandle next = Tri(t).Walk(*this, p, from);
    if (next == kNullHandle) return true;
    Spend(1);
    if (steps > limit) return false;
    from = t;
    t = next;
  }
}

// Walk from the newest triangle, which lies at the last inserted node. The
// result is kept only when p lies clearly inside the triangle found: then
// no other triangle can end a walk, so the walk from the first triangle
// would end there as well. On or near an edge the two walks may end on
// different sides, and the walk from the first triangle decides.
CellHandle HGrid::LocateNear(const Vect2D& p) const {
  CellHandle t = Last();
  if (t == kNullHandle) return kNullHandle;
  // Start at the nearest recently inserted node around p, when it still
  // has the triangle noted for it.
  double best = -1.0;
  buckets_.Near(p, [&](NodeHandle n) {
    const CellHandle c = nodeCell_[n];
    if (c == kNullHandle || !InList(c)) return;
    const HGrdTri& tri = Tri(c);
    if (tri.node[0] != n && tri.node[1] != n && tri.node[2] != n) return;
    const Vect2D d = Position(n) - p;
    const double dist = Dot(d, d);
    if (best < 0 || dist < best) {
      best = dist;
      t = c;
    }
  });
  if (!WalkTowards(t, p, count_ + 16)) return kNullHandle;
  const HGrdTri& tri = Tri(t);
  for (int k = 0; k < 3; ++k) {
    const Vect2D& a = Position(tri.node[k]);
    const Vect2D& b = Position(tri.node[kNextSlot[k]]);
    // The terms of the edge test; a margin far above its rounding error.
    const Vect2D m = (a + b) * 0.5;
    const Vect2D n{-(b.y - a.y), b.x - a.x};
    const Vect2D d = p - m;
    const double side = Dot(d, n);
    const double scale = (std::fabs(d.x) + std::fabs(d.y)) * (std::fabs(n.x) + std::fabs(n.y));
    if (!(side > 1e-9 * scale)) return kNullHandle;
  }
  return t;
}

}  // namespace tarvo::triangle
