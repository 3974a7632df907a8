// Delaunay insertion of the boundary nodes into the enclosing box
// (Bowyer-Watson: locate, cavity, fan).
#include <cmath>

#include "triangle/CheckedAlloc.h"
#include "triangle/Except.h"
#include "triangle/Predicates.h"
#include "triangle/hgrid/HGrid.h"

namespace tarvo::triangle {

namespace {

constexpr int kNextSlot[3] = {1, 2, 0};

[[noreturn]] void FrontNotClosed() { TARVO_THROW_INTER("Cavity front not closed !!!"); }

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

void HGrid::InitTriangles() {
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

  if (strategy_ == Strategy::kFast) {
    Vect2D lo = nodes.front().position, hi = lo;
    for (NodeHandle i = 0; i < corner[0]; ++i) {
      const Vect2D& q = nodes[i].position;
      lo = Vect2D(std::fmin(lo.x, q.x), std::fmin(lo.y, q.y));
      hi = Vect2D(std::fmax(hi.x, q.x), std::fmax(hi.y, q.y));
    }
    buckets_.Reset(lo, hi, static_cast<size_t>(corner[0]));
    nodeCell_.assign(nodes.size(), kNullHandle);
  }

  // Only nodes that end a segment are inserted, each once.
  std::vector<char> inserted(nodes.size(), 0);
  for (const CollFSeg& loop : loops) {
    for (const HFroSeg& s : loop.segments) {
      if (inserted[s.node1]) continue;
      inserted[s.node1] = 1;
      InsertNode(s.node1);
    }
  }
}

CellHandle HGrid::LocateFromFirst(const Vect2D& p) const {
  CellHandle t = First();
  // A walk in a Delaunay mesh never comes back to a triangle; one that runs
  // longer than the mesh is large is caught rather than left to spin.
  const int64_t limit = 2 * count_ + 16;
  const bool skipBack = strategy_ == Strategy::kFast;
  CellHandle from = kNullHandle;
  for (int64_t steps = 0;; ++steps) {
    const CellHandle next = Tri(t).Walk(*this, p, skipBack ? from : kNullHandle);
    if (next == kNullHandle) return t;
    Spend(1);
    if (steps > limit) TARVO_THROW_INTER("Walk does not end !!!");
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
  const int64_t limit = count_ + 16;
  CellHandle from = kNullHandle;
  for (int64_t steps = 0;; ++steps) {
    const CellHandle next = Tri(t).Walk(*this, p, from);
    if (next == kNullHandle) break;
    Spend(1);
    if (steps > limit) return kNullHandle;
    from = t;
    t = next;
  }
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

CellHandle HGrid::Locate(const Vect2D& p) const {
  if (strategy_ == Strategy::kFast) {
    const CellHandle t = LocateNear(p);
    if (t != kNullHandle) return t;
  }
  return LocateFromFirst(p);
}

void HGrid::InsertNode(NodeHandle n) {
  const Vect2D p = Position(n);
  const CellHandle t = Locate(p);
  CollFSeg front = TARVO_CHECKED_ALLOC("allocation error: 'plstsg = MGNEW CollFSeg'", CollFSeg{});
  Cavity(t, front, p, kNullHandle);
  ChainFront(front);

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
  if (strategy_ == Strategy::kFast) {
    buckets_.Add(n, p);
    for (CellHandle h = first;; h = Tri(h).cell[1]) {
      const HGrdTri& tri = Tri(h);
      nodeCell_[tri.node[0]] = nodeCell_[tri.node[1]] = h;
      if (h == previous) break;
    }
    nodeCell_[n] = first;
  }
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

void HGrid::ChainFront(CollFSeg& front) {
  std::vector<HFroSeg>& segs = front.segments;
  const size_t m = segs.size();
  if (m == 0) FrontNotClosed();
  if (strategy_ == Strategy::kFast && ChainFrontByEnds(front)) return;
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
