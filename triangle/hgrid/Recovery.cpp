// Boundary recovery: every boundary segment becomes an edge of the mesh by
// swapping the diagonals that it crosses, walking from its start node.
#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

#include "triangle/Except.h"
#include "triangle/Predicates.h"
#include "triangle/hgrid/HGrid.h"

namespace tarvo::triangle {

namespace {

constexpr int kNextSlot[3] = {1, 2, 0};

}  // namespace

// Node -> triangles having it as a corner, in the order of insertion: one
// list per node, with each triangle remembering its three entries so that
// taking it out costs nothing even at nodes with thousands of triangles.
class BallIndex {
 public:
  explicit BallIndex(const HGrid& grid)
      : head_(grid.nodes.size(), kNone),
        tail_(grid.nodes.size(), kNone),
        entryOf_(static_cast<size_t>(grid.StoreSize()), {kNone, kNone, kNone}) {
    for (CellHandle t = grid.First(); t != kNullHandle; t = grid.Next(t)) Add(grid, t);
  }

  // Calls visit(cell) for the node's triangles in order until it returns true.
  template <typename Visit>
  void ForEach(NodeHandle n, Visit&& visit) const {
    for (int32_t e = head_[n]; e != kNone; e = entries_[e].next) {
      if (visit(entries_[e].cell)) return;
    }
  }
  bool Contains(NodeHandle n, CellHandle t) const {
    bool found = false;
    ForEach(n, [&](CellHandle c) { return found = (c == t); });
    return found;
  }

  void Add(const HGrid& grid, CellHandle t) {
    const HGrdTri& tri = grid.Tri(t);
    for (int i = 0; i < 3; ++i) entryOf_[t][i] = Link(tri.node[i], t);
  }
  void Remove(const HGrid& grid, CellHandle t) {
    const HGrdTri& tri = grid.Tri(t);
    for (int i = 0; i < 3; ++i) {
      Unlink(tri.node[i], entryOf_[t][i]);
      entryOf_[t][i] = kNone;
    }
  }

 private:
  static constexpr int32_t kNone = -1;
  struct Entry {
    CellHandle cell;
    int32_t prev;
    int32_t next;
  };

  int32_t Link(NodeHandle n, CellHandle t) {
    int32_t e;
    if (!free_.empty()) {
      e = free_.back();
      free_.pop_back();
    } else {
      e = static_cast<int32_t>(entries_.size());
      entries_.emplace_back();
    }
    entries_[e] = Entry{t, tail_[n], kNone};
    if (tail_[n] != kNone) {
      entries_[tail_[n]].next = e;
    } else {
      head_[n] = e;
    }
    tail_[n] = e;
    return e;
  }
  void Unlink(NodeHandle n, int32_t e) {
    if (e == kNone) return;
    const Entry x = entries_[e];
    if (x.prev != kNone) {
      entries_[x.prev].next = x.next;
    } else {
      head_[n] = x.next;
    }
    if (x.next != kNone) {
      entries_[x.next].prev = x.prev;
    } else {
      tail_[n] = x.prev;
    }
    free_.push_back(e);
  }

  std::vector<int32_t> head_;
  std::vector<int32_t> tail_;
  std::vector<std::array<int32_t, 3>> entryOf_;
  std::vector<Entry> entries_;
  std::vector<int32_t> free_;
};

namespace {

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

// The first triangle around the segment's start whose opposite edge the
// segment crosses, and the neighbour across it; false when there is none.
bool StartPair(const HGrid& grid, const HFroSeg& s, const std::vector<CellHandle>& lstCell,
               CellHandle& prev, CellHandle& cur) {
  for (CellHandle t : lstCell) {
    const CellHandle c = NextCell(grid, t, s, kNullHandle);
    if (c != kNullHandle) {
      prev = t;
      cur = c;
      return true;
    }
  }
  return false;
}

[[noreturn]] void NoStartPair(const HGrid& grid, const HFroSeg& s,
                              const std::vector<CellHandle>& lstCell) {
  const Vect2D& a = grid.Position(s.node0);
  const Vect2D& b = grid.Position(s.node1);
  char text[256];
  std::snprintf(text, sizeof text, "recovery problem with seg (%lg, %lg) (%lg, %lg)", a.x, a.y, b.x,
                b.y);
  WriteDiagnosticFile("lstcell.plt", [&](std::FILE* f) {
    for (CellHandle t : lstCell) grid.Tri(t).WriteCell(grid, f);
  });
  std::printf("%s\n", text);
  std::printf("recovery lstCell.size = %d\n", static_cast<int>(lstCell.size()));
  WriteDiagnosticFile("recovery.plt", [&](std::FILE* f) { grid.WriteMesh(f); });
  TARVO_THROW_INTER("Recovery problem !!!");
}

}  // namespace

// hasCorner(ball, t0, n): the presence test's question whether the triangle
// t0, found at the segment's start, has its end n as a corner.
template <typename HasCorner>
void HGrid::RecoverBoundary(HasCorner&& hasCorner) {
  BallIndex ball(*this);
  int32_t missing = 0;
  std::vector<CellHandle> lstCell;
  std::vector<CellHandle> stack;

  for (const CollFSeg& loop : loops) {
    for (const HFroSeg& s : loop.segments) {
      lstCell.clear();
      bool present = false;
      ball.ForEach(s.node0, [&](CellHandle t0) {
        lstCell.push_back(t0);
        present = hasCorner(ball, t0, s.node1);
        return present;
      });
      if (present) continue;
      ++missing;

      CellHandle prev = kNullHandle;
      CellHandle cur = kNullHandle;
      if (!StartPair(*this, s, lstCell, prev, cur)) NoStartPair(*this, s, lstCell);
      SwapAlong(s, ball, stack, prev, cur);
    }
  }
  std::printf("%d edges recovered\n", static_cast<int>(missing));
}

// The walk along the segment from the pair (prev, cur), swapping the
// diagonals that it crosses until it is an edge.
void HGrid::SwapAlong(const HFroSeg& s, BallIndex& ball, std::vector<CellHandle>& stack,
                      CellHandle prev, CellHandle cur) {
  stack.clear();
  CellHandle lastA = kNullHandle;
  CellHandle lastB = kNullHandle;
  // A walk that neither ends nor fails would hold the host forever.
  const int64_t limit = 64 * count_ + 100000;
  for (int64_t steps = 0;; ++steps) {
    if (steps > limit) TARVO_THROW_INTER("Recovery walk does not end !!!");
    Spend(1);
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
      if (prev == kNullHandle || cur == kNullHandle) return;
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

// The specified presence test: the ball index of the end holds t0.
void HGrid::CheckBoundIntegrLiteral() {
  RecoverBoundary(
      [](const BallIndex& ball, CellHandle t0, NodeHandle n) { return ball.Contains(n, t0); });
}

// The triangles at a node in the ball index are exactly those with the node
// as a corner, so t0's own corners answer at once.
void HGrid::CheckBoundIntegrFast() {
  RecoverBoundary([this](const BallIndex&, CellHandle t0, NodeHandle n) {
    const HGrdTri& tri = Tri(t0);
    return tri.node[0] == n || tri.node[1] == n || tri.node[2] == n;
  });
}

}  // namespace tarvo::triangle
