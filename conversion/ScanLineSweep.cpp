#include "conversion/ScanLineSweep.h"

#include <algorithm>
#include <utility>

#include "conversion/Int128.h"

namespace tarvo::conversion::scanline {

namespace {

using Wide = Int128;

// x·(y1 − y0) of the edge's line at the integer height y, exactly.
Wide ScaledXAt(const SweepEdge& g, int64_t y) {
  return Wide(g.x0) * (g.y1 - g.y0) + Wide(g.x1 - g.x0) * (y - g.y0);
}

// x of the edge's line at the integer height y within a few units in the
// last place of coordinates below 2^33: beyond kDecisiveGap apart, two such
// positions are ordered as the exact ones are.
double RoundedXAt(const SweepEdge& g, int64_t y) {
  return static_cast<double>(g.x0) + static_cast<double>(g.x1 - g.x0) *
                                         static_cast<double>(y - g.y0) /
                                         static_cast<double>(g.y1 - g.y0);
}
constexpr double kDecisiveGap = 1.0 / 1024;

bool LaterCrossing(double ya, int32_t aa, int32_t ab, double yb, int32_t ba, int32_t bb) {
  if (ya != yb) return ya > yb;
  return aa != ba ? aa > ba : ab > bb;
}

}  // namespace

Sweep::Sweep(const std::vector<Segment>& segments) {
  edges_.reserve(segments.size());
  levels_.reserve(segments.size());
  for (const Segment& g : segments) {
    const int64_t sx = static_cast<int64_t>(g.s.x), sy = static_cast<int64_t>(g.s.y);
    const int64_t ex = static_cast<int64_t>(g.e.x), ey = static_cast<int64_t>(g.e.y);
    levels_.push_back(sy);
    levels_.push_back(ey);
    if (sy == ey) continue;  // horizontal: a level, never crossed by a slab
    if (sy < ey) {
      edges_.push_back({&g, sx, sy, ex, ey, 1});
    } else {
      edges_.push_back({&g, ex, ey, sx, sy, -1});
    }
  }
  std::sort(levels_.begin(), levels_.end());
  levels_.erase(std::unique(levels_.begin(), levels_.end()), levels_.end());
  nodeOf_.assign(edges_.size(), -1);
  // Edges by the level where they enter and where they leave.
  const size_t levelCount = levels_.size();
  enterStart_.assign(levelCount + 1, 0);
  leaveStart_.assign(levelCount + 1, 0);
  std::vector<int32_t> enterLevel(edges_.size()), leaveLevel(edges_.size());
  auto levelOf = [&](int64_t y) {
    return static_cast<int32_t>(std::lower_bound(levels_.begin(), levels_.end(), y) -
                                levels_.begin());
  };
  for (size_t i = 0; i < edges_.size(); ++i) {
    enterLevel[i] = levelOf(edges_[i].y0);
    leaveLevel[i] = levelOf(edges_[i].y1);
    ++enterStart_[enterLevel[i] + 1];
    ++leaveStart_[leaveLevel[i] + 1];
  }
  for (size_t l = 0; l < levelCount; ++l) {
    enterStart_[l + 1] += enterStart_[l];
    leaveStart_[l + 1] += leaveStart_[l];
  }
  entering_.resize(edges_.size());
  leaving_.resize(edges_.size());
  std::vector<int32_t> e(enterStart_.begin(), enterStart_.end() - 1);
  std::vector<int32_t> x(leaveStart_.begin(), leaveStart_.end() - 1);
  for (size_t i = 0; i < edges_.size(); ++i) {
    entering_[e[enterLevel[i]]++] = static_cast<int32_t>(i);
    leaving_[x[leaveLevel[i]]++] = static_cast<int32_t>(i);
  }
}

int32_t Sweep::Next(int32_t id) const {
  const int32_t n = nodes_[nodeOf_[id]].next;
  return n < 0 ? -1 : nodes_[n].edge;
}

int32_t Sweep::Prev(int32_t id) const {
  const int32_t n = nodes_[nodeOf_[id]].prev;
  return n < 0 ? -1 : nodes_[n].edge;
}

int32_t Sweep::Rank(int32_t id) const {
  int32_t n = nodeOf_[id];
  int32_t rank = Size(nodes_[n].left);
  for (int32_t p = nodes_[n].parent; p >= 0; n = p, p = nodes_[p].parent) {
    if (nodes_[p].right == n) rank += Size(nodes_[p].left) + 1;
  }
  return rank;
}

// The order is a treap (for finding where an edge enters) threaded by a list
// (for the neighbours).
void Sweep::RotateUp(int32_t n) {
  Node& x = nodes_[n];
  const int32_t p = x.parent;
  Node& up = nodes_[p];
  const int32_t g = up.parent;
  if (up.left == n) {
    up.left = x.right;
    if (x.right >= 0) nodes_[x.right].parent = p;
    x.right = p;
  } else {
    up.right = x.left;
    if (x.left >= 0) nodes_[x.left].parent = p;
    x.left = p;
  }
  up.parent = n;
  x.parent = g;
  if (g < 0) {
    root_ = n;
  } else if (nodes_[g].left == p) {
    nodes_[g].left = n;
  } else {
    nodes_[g].right = n;
  }
  up.size = Size(up.left) + Size(up.right) + 1;
  x.size = Size(x.left) + Size(x.right) + 1;
}

int32_t Sweep::Insert(int32_t id, int64_t y) {
  int32_t n;
  if (!freeNodes_.empty()) {
    n = freeNodes_.back();
    freeNodes_.pop_back();
    nodes_[n] = Node{};
  } else {
    n = static_cast<int32_t>(nodes_.size());
    nodes_.emplace_back();
  }
  random_ ^= random_ << 13;
  random_ ^= random_ >> 17;
  random_ ^= random_ << 5;
  nodes_[n].priority = random_;
  nodes_[n].edge = id;
  nodeOf_[id] = n;
  ++activeCount_;

  // The new edge starts at height y: it goes before an active edge whose
  // line passes right of its start, or through it and more steeply right.
  const SweepEdge& e = edges_[id];
  auto before = [&](int32_t other) {
    const SweepEdge& a = edges_[other];
    // Far apart at height y: the rounded positions decide.
    const double gap = static_cast<double>(e.x0) - RoundedXAt(a, y);
    if (gap > kDecisiveGap) return false;
    if (gap < -kDecisiveGap) return true;
    const Wide here = Wide(e.x0) * (a.y1 - a.y0), there = ScaledXAt(a, y);
    if (here != there) return here < there;
    const Wide mine = Wide(e.x1 - e.x0) * (a.y1 - a.y0);
    const Wide theirs = Wide(a.x1 - a.x0) * (e.y1 - e.y0);
    if (mine != theirs) return mine < theirs;
    return id < other;  // one line: in the segments' order
  };
  int32_t parent = -1, pred = -1, succ = -1;
  bool left = false;
  for (int32_t cur = root_; cur >= 0;) {
    ++nodes_[cur].size;
    parent = cur;
    left = before(nodes_[cur].edge);
    if (left) {
      succ = cur;
      cur = nodes_[cur].left;
    } else {
      pred = cur;
      cur = nodes_[cur].right;
    }
  }
  nodes_[n].parent = parent;
  if (parent < 0) {
    root_ = n;
  } else if (left) {
    nodes_[parent].left = n;
  } else {
    nodes_[parent].right = n;
  }
  nodes_[n].prev = pred;
  nodes_[n].next = succ;
  if (pred >= 0) {
    nodes_[pred].next = n;
  } else {
    head_ = n;
  }
  if (succ >= 0) nodes_[succ].prev = n;
  while (nodes_[n].parent >= 0 && nodes_[nodes_[n].parent].priority > nodes_[n].priority) {
    RotateUp(n);
  }
  return n;
}

void Sweep::Erase(int32_t id) {
  const int32_t n = nodeOf_[id];
  while (nodes_[n].left >= 0 && nodes_[n].right >= 0) {
    const int32_t l = nodes_[n].left, r = nodes_[n].right;
    RotateUp(nodes_[l].priority < nodes_[r].priority ? l : r);
  }
  const int32_t child = nodes_[n].left >= 0 ? nodes_[n].left : nodes_[n].right;
  const int32_t parent = nodes_[n].parent;
  if (child >= 0) nodes_[child].parent = parent;
  if (parent < 0) {
    root_ = child;
  } else if (nodes_[parent].left == n) {
    nodes_[parent].left = child;
  } else {
    nodes_[parent].right = child;
  }
  for (int32_t p = parent; p >= 0; p = nodes_[p].parent) --nodes_[p].size;
  const int32_t prev = nodes_[n].prev, next = nodes_[n].next;
  if (prev >= 0) {
    nodes_[prev].next = next;
  } else {
    head_ = next;
  }
  if (next >= 0) nodes_[next].prev = prev;
  nodeOf_[id] = -1;
  freeNodes_.push_back(n);
  --activeCount_;
}

void Sweep::Exchange(int32_t a, int32_t b) {
  const int32_t na = nodeOf_[a], nb = nodeOf_[b];
  nodes_[na].edge = b;
  nodes_[nb].edge = a;
  nodeOf_[a] = nb;
  nodeOf_[b] = na;
}

// Neighbours a (left) and b must change places below the top of the shorter
// when a lies right of b there; they do so at the height where their lines
// meet, rounded once from the exact quotient and kept within the sweep's
// present height and that top.
void Sweep::Schedule(int32_t a, int32_t b) {
  const SweepEdge& p = edges_[a];
  const SweepEdge& q = edges_[b];
  const int64_t top = std::min(p.y1, q.y1);
  const double gap = RoundedXAt(p, top) - RoundedXAt(q, top);
  if (gap < -kDecisiveGap) return;
  const Wide dp = p.y1 - p.y0, dq = q.y1 - q.y0;
  if (gap <= kDecisiveGap && ScaledXAt(p, top) * dq <= ScaledXAt(q, top) * dp) return;
  const Wide dxp = p.x1 - p.x0, dxq = q.x1 - q.x0;
  const Wide ap = Wide(p.x0) * dp - dxp * p.y0, aq = Wide(q.x0) * dq - dxq * q.y0;
  Wide num = aq * dp - ap * dq, den = dxp * dq - dxq * dp;
  if (den.Negative()) {
    num = -num;
    den = -den;
  }
  // Out of the span only where the order was off by rounding: then the
  // present height, without the exact quotient (which could be huge).
  const double estimate = num.ToDouble() / den.ToDouble();
  double y = current_;
  if (estimate > current_ - 1 && estimate < static_cast<double>(top) + 1) {
    y = RoundedQuotient(num, den);
  }
  y = std::min(std::max(y, current_), static_cast<double>(top));
  crossings_.push_back({y, a, b});
  std::push_heap(crossings_.begin(), crossings_.end(), [](const Crossing& u, const Crossing& v) {
    return LaterCrossing(u.y, u.a, u.b, v.y, v.a, v.b);
  });
}

void Sweep::CrossUpTo(double y) {
  auto later = [](const Crossing& u, const Crossing& v) {
    return LaterCrossing(u.y, u.a, u.b, v.y, v.a, v.b);
  };
  while (!crossings_.empty() && crossings_.front().y <= y) {
    std::pop_heap(crossings_.begin(), crossings_.end(), later);
    const Crossing c = crossings_.back();
    crossings_.pop_back();
    // Stale when either has left or they are no longer neighbours.
    if (!Active(c.a) || !Active(c.b) || Next(c.a) != c.b) continue;
    Exchange(c.a, c.b);
    touched_.push_back(c.a);
    touched_.push_back(c.b);
    const int32_t before = Prev(c.b), after = Next(c.a);
    if (before >= 0) Schedule(before, c.b);
    if (after >= 0) Schedule(c.a, after);
  }
}

uint64_t Sweep::SlabCountBound() const {
  uint64_t bound = 0;
  int64_t crossing = 0;
  for (size_t l = 0; l + 1 < levels_.size(); ++l) {
    crossing += (enterStart_[l + 1] - enterStart_[l]) - (leaveStart_[l + 1] - leaveStart_[l]);
    bound += static_cast<uint64_t>(crossing / 2);
  }
  return bound;
}

void Sweep::Reset() {
  nodeOf_.assign(edges_.size(), -1);
  nodes_.clear();
  freeNodes_.clear();
  crossings_.clear();
  touched_.clear();
  root_ = head_ = -1;
  activeCount_ = 0;
  random_ = 0x9E3779B9u;
  current_ = 0;
}

bool Sweep::Run(SweepListener& listener) {
  if (edges_.empty() || levels_.size() < 2) return true;
  const size_t levelCount = levels_.size();
  double previous = static_cast<double>(levels_.front());
  size_t level = 0;
  while (level < levelCount) {
    const double levelY = static_cast<double>(levels_[level]);
    const bool atLevel = crossings_.empty() || !(crossings_.front().y < levelY);
    const double y = atLevel ? levelY : crossings_.front().y;
    if (activeCount_ > 0 && y > previous && !listener.Span(previous, y)) return false;
    current_ = y;
    CrossUpTo(y);
    if (atLevel) {
      for (int32_t k = leaveStart_[level]; k < leaveStart_[level + 1]; ++k) {
        const int32_t id = leaving_[k];
        listener.Leaving(id, y);
        const int32_t before = Prev(id), after = Next(id);
        if (after >= 0) touched_.push_back(after);
        Erase(id);
        if (before >= 0 && after >= 0) Schedule(before, after);
      }
      CrossUpTo(y);
      for (int32_t k = enterStart_[level]; k < enterStart_[level + 1]; ++k) {
        const int32_t id = entering_[k];
        Insert(id, levels_[level]);
        touched_.push_back(id);
        const int32_t before = Prev(id), after = Next(id);
        if (before >= 0) Schedule(before, id);
        if (after >= 0) Schedule(id, after);
      }
      CrossUpTo(y);
      ++level;
    }
    listener.Changed(y, touched_);
    touched_.clear();
    previous = y;
  }
  return true;
}

}  // namespace tarvo::conversion::scanline
