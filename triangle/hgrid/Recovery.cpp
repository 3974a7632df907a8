// Boundary recovery: every boundary segment becomes an edge of the mesh by
// swapping the diagonals that it crosses, walking from its start node.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "triangle/Except.h"
#include "triangle/Predicates.h"
#include "triangle/hgrid/HGrid.h"

namespace tarvo::triangle {

namespace {

constexpr int kNextSlot[3] = {1, 2, 0};

// Node -> triangles having it as a corner, in the order of insertion.
class BallIndex {
 public:
  explicit BallIndex(const HGrid& grid) : cells_(grid.nodes.size()) {
    for (CellHandle t = grid.First(); t != kNullHandle; t = grid.Next(t)) Add(grid, t);
  }
  const std::vector<CellHandle>& Around(NodeHandle n) const { return cells_[n]; }
  void Add(const HGrid& grid, CellHandle t) {
    for (NodeHandle n : grid.Tri(t).node) cells_[n].push_back(t);
  }
  void Remove(const HGrid& grid, CellHandle t) {
    for (NodeHandle n : grid.Tri(t).node) {
      auto& v = cells_[n];
      const auto it = std::find(v.begin(), v.end(), t);
      if (it != v.end()) v.erase(it);
    }
  }

 private:
  std::vector<std::vector<CellHandle>> cells_;
};

// Next triangle that the segment crosses into (see the walk below).
CellHandle NextCell(const HGrid& grid, CellHandle t, const HFroSeg& s, CellHandle from) {
  const HGrdTri& tri = grid.Tri(t);
  const Vect2D& s0 = grid.Position(s.node0);
  const Vect2D& s1 = grid.Position(s.node1);
  if (from == kNullHandle) {
    int k = 0;
    while (k < 3 && tri.node[k] != s.node0) ++k;
    if (k == 3) TARVO_THROW_INTER("NextCell - seg: node not found");
    const NodeHandle e0 = tri.node[kNextSlot[k]];
    const NodeHandle e1 = tri.node[kNextSlot[kNextSlot[k]]];
    if (e0 != s.node1 && e1 != s.node1 &&
        SegmentsCross(s0, s1, grid.Position(e0), grid.Position(e1))) {
      return tri.cell[kNextSlot[k]];
    }
    return kNullHandle;
  }
  for (int k = 0; k < 3; ++k) {
    if (tri.cell[k] == from) continue;
    if (SegmentsCross(s0, s1, grid.Position(tri.node[k]), grid.Position(tri.node[kNextSlot[k]]))) {
      return tri.cell[k];
    }
  }
  return kNullHandle;
}

// Swapping would give two proper counter-clockwise triangles.
bool CanSwap(HGrid& grid, CellHandle a, CellHandle b) {
  HGrdTri ca = grid.Tri(a);
  HGrdTri cb = grid.Tri(b);
  Swap(grid, a, ca, b, cb, false);
  return ca.NotFlat(grid) && cb.NotFlat(grid) && ca.Area(grid) >= 0.0 && cb.Area(grid) >= 0.0;
}

}  // namespace

void HGrid::CheckBoundIntegr() {
  BallIndex ball(*this);
  int32_t missing = 0;
  std::vector<CellHandle> lstCell;
  std::vector<CellHandle> stack;

  for (const CollFSeg& loop : loops) {
    for (const HFroSeg& s : loop.segments) {
      lstCell.clear();
      bool present = false;
      for (CellHandle t0 : ball.Around(s.node0)) {
        lstCell.push_back(t0);
        const auto& atEnd = ball.Around(s.node1);
        if (std::find(atEnd.begin(), atEnd.end(), t0) != atEnd.end()) {
          present = true;
          break;
        }
      }
      if (present) continue;
      ++missing;

      CellHandle prev = kNullHandle;
      CellHandle cur = kNullHandle;
      for (CellHandle t : lstCell) {
        const CellHandle c = NextCell(*this, t, s, kNullHandle);
        if (c != kNullHandle) {
          prev = t;
          cur = c;
          break;
        }
      }
      if (cur == kNullHandle) {
        const Vect2D& a = Position(s.node0);
        const Vect2D& b = Position(s.node1);
        char text[256];
        std::snprintf(text, sizeof text, "recovery problem with seg (%lg, %lg) (%lg, %lg)", a.x,
                      a.y, b.x, b.y);
        WriteDiagnosticFile("lstcell.plt", [&](std::FILE* f) {
          for (CellHandle t : lstCell) Tri(t).WriteCell(*this, f);
        });
        std::printf("%s\n", text);
        std::printf("recovery lstCell.size = %d\n", static_cast<int>(lstCell.size()));
        WriteDiagnosticFile("recovery.plt", [&](std::FILE* f) { WriteMesh(f); });
        TARVO_THROW_INTER("Recovery problem !!!");
      }

      stack.clear();
      CellHandle lastA = kNullHandle;
      CellHandle lastB = kNullHandle;
      // A walk that neither ends nor fails would hold the host forever.
      const int64_t limit = 64 * count_ + 100000;
      for (int64_t steps = 0;; ++steps) {
        if (steps > limit) TARVO_THROW_INTER("Recovery walk does not end !!!");
        if (!(prev == lastA && cur == lastB) && CanSwap(*this, prev, cur)) {
          lastA = prev;
          lastB = cur;
          ball.Remove(*this, prev);
          ball.Remove(*this, cur);
          Swap(*this, prev, Tri(prev), cur, Tri(cur), true);
          ball.Add(*this, prev);
          ball.Add(*this, cur);
          if (stack.empty()) {
            const CellHandle x = NextCell(*this, prev, s, kNullHandle);
            const CellHandle y = NextCell(*this, cur, s, kNullHandle);
            if (y != kNullHandle) {
              prev = cur;
              cur = y;
            } else if (x != kNullHandle) {
              cur = x;
            } else {
              prev = cur = kNullHandle;
            }
          } else {
            prev = stack.back();
            stack.pop_back();
            cur = stack.empty() ? NextCell(*this, prev, s, kNullHandle)
                                : NextCell(*this, prev, s, stack.back());
          }
          if (prev == kNullHandle || cur == kNullHandle) break;
        } else {
          stack.push_back(prev);
          const CellHandle next = NextCell(*this, cur, s, prev);
          // The walk reached the far end with refused pairs still waiting.
          if (next == kNullHandle) TARVO_THROW_INTER("NextCell - seg: no next cell");
          prev = cur;
          cur = next;
        }
      }
    }
  }
  std::printf("%d edges recovered\n", static_cast<int>(missing));
}

}  // namespace tarvo::triangle
