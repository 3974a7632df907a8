// Delaunay insertion of the boundary nodes into the enclosing box
// (Bowyer-Watson: locate, cavity, fan).
#include <algorithm>

#include "triangle/CheckedAlloc.h"
#include "triangle/Except.h"
#include "triangle/Predicates.h"
#include "triangle/hgrid/HGrid.h"

namespace tarvo::triangle {

namespace {

constexpr int kNextSlot[3] = {1, 2, 0};

[[noreturn]] void FrontNotClosed() { TARVO_THROW_INTER("Cavity front not closed !!!"); }
[[noreturn]] void WalkDoesNotEnd() { TARVO_THROW_INTER("Walk does not end !!!"); }

// A walk in a Delaunay mesh never comes back to a triangle; one that runs
// longer than the mesh is large is caught rather than left to spin.
int64_t WalkLimit(int64_t triangles) { return 2 * triangles + 16; }

// The front of the cavity that p makes around t, its triangles removed.
CollFSeg DigCavity(HGrid& grid, CellHandle t, const Vect2D& p) {
  CollFSeg front = TARVO_CHECKED_ALLOC("allocation error: 'plstsg = MGNEW CollFSeg'", CollFSeg{});
  grid.Cavity(t, front, p, kNullHandle);
  return front;
}

void WriteFront(const HGrid& grid, const CollFSeg& front, std::FILE* f) {
  std::fprintf(f, "VARIABLES = \"X\", \"Y\"\n");
  std::fprintf(f, "ZONE I=%d F=POINT\n", static_cast<int>(front.segments.size() + 1));
  const Vect2D& first = grid.Position(front.segments.front().node0);
  std::fprintf(f, "%lg %lg\n", first.x, first.y);
  for (const HFroSeg& s : front.segments) {
    const Vect2D& p = grid.Position(s.node1);
    std::fprintf(f, "%lg %lg\n", p.x, p.y);
  }
}

}  // namespace

void HGrid::EncloseInBox() {
  double xmin = 0.0, xmax = 0.0, ymin = 0.0, ymax = 0.0;
  for (size_t i = 0; i < nodes.size(); ++i) {
    const Vect2D& p = nodes[i].position;
    if (i == 0) {
      xmin = xmax = p.x;
      ymin = ymax = p.y;
      continue;
    }
    if (p.x > xmax) xmax = p.x;
    if (p.y > ymax) ymax = p.y;
    if (p.x < xmin) xmin = p.x;
    if (p.y < ymin) ymin = p.y;
  }
  constexpr double kTwoThirds = 2.0 / 3.0;
  const double dx = (xmax - xmin) * kTwoThirds;
  const double dy = (ymax - ymin) * kTwoThirds;
  xmin -= dx;
  xmax += dx;
  ymin -= dy;
  ymax += dy;
  vmin = Vect2D(xmin, ymin);
  vmax = Vect2D(xmax, ymax);

  const HGrdPnt pnd1 =
      TARVO_CHECKED_ALLOC("allocation error: 'pnd1 = MGNEW HGrdPnt( vmin)'", HGrdPnt{vmin, -1});
  const HGrdPnt pnd2 =
      TARVO_CHECKED_ALLOC("allocation error: 'pnd2 = MGNEW HGrdPnt( vmax.X(), vmin.Y())'",
                          HGrdPnt{Vect2D(vmax.X(), vmin.Y()), -1});
  const HGrdPnt pnd3 =
      TARVO_CHECKED_ALLOC("allocation error: 'pnd3 = MGNEW HGrdPnt( vmax)'", HGrdPnt{vmax, -1});
  const HGrdPnt pnd4 =
      TARVO_CHECKED_ALLOC("allocation error: 'pnd4 = MGNEW HGrdPnt( vmin.X(), vmax.Y())'",
                          HGrdPnt{Vect2D(vmin.X(), vmax.Y()), -1});
  const CellHandle ptri1 =
      TARVO_CHECKED_ALLOC("allocation error: 'ptri1 = MGNEW HGrdTri()'", NewTriangle());
  const CellHandle ptri2 =
      TARVO_CHECKED_ALLOC("allocation error: 'ptri2 = MGNEW HGrdTri()'", NewTriangle());

  const HGrdPnt made[4] = {pnd1, pnd2, pnd3, pnd4};
  for (int i = 0; i < 4; ++i) {
    corner[i] = static_cast<NodeHandle>(nodes.size());
    nodes.push_back(made[i]);
  }
  Append(ptri1);
  Append(ptri2);
  HGrdTri& t1 = Tri(ptri1);
  t1.node[0] = corner[0];
  t1.node[1] = corner[1];
  t1.node[2] = corner[2];
  t1.cell[2] = ptri2;
  HGrdTri& t2 = Tri(ptri2);
  t2.node[0] = corner[2];
  t2.node[1] = corner[3];
  t2.node[2] = corner[0];
  t2.cell[2] = ptri1;
  t1.ComputeCentre(*this);
  t2.ComputeCentre(*this);
}

// Only nodes that end a segment are inserted, each once.
void HGrid::InsertBoundaryNodes(void (HGrid::*insert)(NodeHandle)) {
  std::vector<char> inserted(nodes.size(), 0);
  for (const CollFSeg& loop : loops) {
    for (const HFroSeg& s : loop.segments) {
      if (inserted[s.node1]) continue;
      inserted[s.node1] = 1;
      (this->*insert)(s.node1);
    }
  }
}

void HGrid::InitTrianglesLiteral() {
  EncloseInBox();
  InsertBoundaryNodes(&HGrid::InsertNodeLiteral);
}

void HGrid::InitTrianglesFast() {
  EncloseInBox();
  StartLocationIndex();
  InsertBoundaryNodes(&HGrid::InsertNodeFast);
}

// The specified location: the walk from the first triangle of the list.
CellHandle HGrid::LocateFromFirst(const Vect2D& p) const {
  CellHandle t = First();
  const int64_t limit = WalkLimit(count_);
  for (int64_t steps = 0;; ++steps) {
    const CellHandle next = Tri(t).Walk(*this, p);
    if (next == kNullHandle) return t;
    Spend(1);
    if (steps > limit) WalkDoesNotEnd();
    t = next;
  }
}

// A walk from near p when it ends clearly inside a triangle, else the walk
// from the first triangle; both never step back over the edge they came by.
CellHandle HGrid::LocateFast(const Vect2D& p) const {
  const CellHandle near = LocateNear(p);
  if (near != kNullHandle) return near;
  CellHandle t = First();
  if (!WalkTowards(t, p, WalkLimit(count_))) WalkDoesNotEnd();
  return t;
}

void HGrid::InsertNodeLiteral(NodeHandle n) {
  const Vect2D p = Position(n);
  CollFSeg front = DigCavity(*this, LocateFromFirst(p), p);
  ChainFrontLiteral(front);
  MakeFan(n, front);
}

void HGrid::InsertNodeFast(NodeHandle n) {
  const Vect2D p = Position(n);
  CollFSeg front = DigCavity(*this, LocateFast(p), p);
  ChainFrontFast(front);
  NoteFan(n, MakeFan(n, front));
}

HGrid::Fan HGrid::MakeFan(NodeHandle n, const CollFSeg& front) {
  CellHandle first = kNullHandle;
  CellHandle previous = kNullHandle;
  for (const HFroSeg& s : front.segments) {
    const CellHandle h =
        TARVO_CHECKED_ALLOC("allocation error: 'ptri = MGNEW HGrdTri'", NewTriangle());
    HGrdTri& tri = Tri(h);
    tri.node[0] = s.node0;
    tri.node[1] = s.node1;
    tri.node[2] = n;
    tri.cell[0] = s.outerCell;
    if (tri.ComputeCentre(*this)) {
      Discard(h);
      WriteDiagnosticFile("cavity.plt", [&](std::FILE* f) { WriteMesh(f); });
      WriteDiagnosticFile("cavity_front.plt", [&](std::FILE* f) { WriteFront(*this, front, f); });
      TARVO_THROW_INTER("Flat triangle !!!");
    }
    Append(h);
    if (s.outerCell != kNullHandle) Tri(s.outerCell).SetNeighbour(*this, h);
    if (previous != kNullHandle) {
      Tri(h).cell[2] = previous;
      Tri(previous).cell[1] = h;
    } else {
      first = h;
    }
    previous = h;
  }
  Tri(first).cell[2] = previous;
  Tri(previous).cell[1] = first;
  return Fan{first, previous};
}

bool HGrid::Cavity(CellHandle t, CollFSeg& front, const Vect2D& p, CellHandle from) {
  if (!Tri(t).InCircle(*this, p)) return false;
  if (visit_.size() < store_.size()) visit_.resize(store_.size(), 0);
  if (++visitStamp_ == 0) {
    std::fill(visit_.begin(), visit_.end(), 0);
    visitStamp_ = 1;
  }

  // One frame per triangle on the way down, as the recursion would keep.
  struct Frame {
    CellHandle t;
    CellHandle from;
    int k;
  };
  std::vector<Frame> stack;
  stack.push_back(Frame{t, from, 0});
  visit_[t] = visitStamp_;

  for (;;) {
    Frame& f = stack.back();
    if (f.k == 3) {
      const CellHandle done = f.t;
      Tri(done).Detach(*this, done);
      Erase(done);
      stack.pop_back();
      if (stack.empty()) return true;
      // The neighbour joined the cavity: its edge is inside, no segment.
      ++stack.back().k;
      continue;
    }
    const HGrdTri& tri = Tri(f.t);
    const int k = f.k;
    const CellHandle u = tri.cell[k];
    if (f.from != kNullHandle && u == f.from) {
      ++f.k;
      continue;
    }
    HFroSeg s = TARVO_CHECKED_ALLOC("allocation error: 'psg = MGNEW HFroSeg()'",
                                    HFroSeg{tri.node[k], tri.node[kNextSlot[k]], f.t, u});
    if (u != kNullHandle && Tri(u).Admits(*this, f.t, p)) {
      if (visit_[u] == visitStamp_) {
        // Reached again around a cycle of cavity triangles: it is in the
        // cavity already, so this edge is inside too.
        ++f.k;
        continue;
      }
      if (Tri(u).InCircle(*this, p)) {
        // u passes the circle test, so it joins the cavity and s is dropped.
        visit_[u] = visitStamp_;
        Spend(1);
        const CellHandle parent = f.t;
        stack.push_back(Frame{u, parent, 0});
        continue;
      }
    }
    s.innerCell = kNullHandle;
    front.segments.push_back(s);
    ++f.k;
  }
}

void HGrid::ChainFrontLiteral(CollFSeg& front) {
  std::vector<HFroSeg>& segs = front.segments;
  const size_t m = segs.size();
  if (m == 0) FrontNotClosed();
  // Build the chain backwards from the last segment: each predecessor is
  // moved directly before the current one until the current one is first.
  size_t cur = m - 1;
  size_t moves = 0;
  while (cur != 0) {
    size_t found = m;
    for (size_t i = 0; i < m; ++i) {
      if (segs[i].node1 == segs[cur].node0) {
        found = i;
        break;
      }
    }
    // No predecessor, or a chain that closes before taking in every segment.
    if (found == m || ++moves >= m) FrontNotClosed();
    const HFroSeg s = segs[found];
    segs.erase(segs.begin() + static_cast<std::ptrdiff_t>(found));
    if (found < cur) --cur;
    segs.insert(segs.begin() + static_cast<std::ptrdiff_t>(cur), s);
  }
}

void HGrid::ChainFrontFast(CollFSeg& front) {
  if (front.segments.empty()) FrontNotClosed();
  if (!ChainFrontByEnds(front)) ChainFrontLiteral(front);
}

// When no two segments end at the same node, the predecessor of each is
// unique, and the chain built backwards from the last segment is simply its
// cycle. With a shared end the first match in list order decides, which only
// the search above reproduces; returns false then.
bool HGrid::ChainFrontByEnds(CollFSeg& front) {
  std::vector<HFroSeg>& segs = front.segments;
  const size_t m = segs.size();
  if (endingAt_.size() < nodes.size()) endingAt_.resize(nodes.size(), -1);
  bool unique = true;
  size_t marked = 0;
  for (; marked < m; ++marked) {
    int32_t& slot = endingAt_[segs[marked].node1];
    if (slot >= 0) {
      unique = false;
      break;
    }
    slot = static_cast<int32_t>(marked);
  }
  std::vector<HFroSeg> chain;
  if (unique) {
    chain.resize(m);
    std::vector<char> placedFlag(m, 0);
    size_t cur = m - 1;
    chain[m - 1] = segs[cur];
    placedFlag[cur] = 1;
    for (size_t placed = 1; placed < m; ++placed) {
      const int32_t pred = endingAt_[segs[cur].node0];
      // No predecessor, or a cycle that closes before taking in every segment.
      if (pred < 0 || placedFlag[static_cast<size_t>(pred)]) {
        for (size_t i = 0; i < marked; ++i) endingAt_[segs[i].node1] = -1;
        FrontNotClosed();
      }
      cur = static_cast<size_t>(pred);
      placedFlag[cur] = 1;
      chain[m - 1 - placed] = segs[cur];
    }
  }
  for (size_t i = 0; i < marked; ++i) endingAt_[segs[i].node1] = -1;
  if (!unique) return false;
  segs.swap(chain);
  return true;
}

}  // namespace tarvo::triangle
