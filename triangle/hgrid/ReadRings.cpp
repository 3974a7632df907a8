// Reading the rings into nodes and loops, merging coincident points.
#include <cmath>
#include <map>

#include "triangle/PointOrder.h"
#include "triangle/Predicates.h"
#include "triangle/hgrid/HGrid.h"
#include "triangle/hgrid/ReadOutline.h"

namespace tarvo::triangle {

namespace {

struct ByPointLess {
  bool operator()(const Vect2D& a, const Vect2D& b) const { return PointLess(a, b); }
};

// The merge without the map. When no two different points come within the
// tolerance of each other on the axis that PointLess decides them by, it
// orders the points exactly lexicographically, so the map would merge
// exactly the equal points: a sort finds them. keyOf[i] is then the first
// point equal to point i; false (keyOf unusable) otherwise.
bool ExactKeys(const std::vector<Vect2D>& points, std::vector<int32_t>& keyOf) {
  for (const Vect2D& p : points) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
  }
  const std::vector<uint32_t> order = PointOrder(points);
  // Apart as PointLess sees it: beyond the tolerance, and the sum it forms
  // still below the larger value.
  const auto apart = [](double lo, double hi) {
    return std::fabs(hi - lo) > kPointTolerance && lo + kPointTolerance < hi;
  };
  keyOf.assign(points.size(), -1);
  // The sorted order reads the points and writes their keys in scattered
  // places: both are fetched some entries ahead.
  constexpr size_t kAhead = 16;
  for (size_t k = 0; k < order.size(); ++k) {
    if (k + kAhead < order.size()) {
      __builtin_prefetch(&points[order[k + kAhead]]);
      __builtin_prefetch(&keyOf[order[k + kAhead]], 1);
    }
    const int32_t index = static_cast<int32_t>(order[k]);
    const Vect2D& e = points[order[k]];
    if (k > 0) {
      const Vect2D& p = points[order[k - 1]];
      if (p.x != e.x) {
        if (!apart(p.x, e.x)) return false;
      } else if (p.y != e.y) {
        if (!apart(p.y, e.y)) return false;
      } else {
        keyOf[index] = keyOf[order[k - 1]];
        continue;
      }
    }
    keyOf[index] = index;
  }
  return true;
}

}  // namespace

namespace {

// The ring walk of every reader. For each closed ring: sink.BeginLoop(),
// then its kept points as nodes (sink.Node(index) gives the node of the
// input point, merging it with an equal earlier one) and its segments
// between them (sink.Segment), zero-length ones left out; sink.Position(node)
// is a node's place.
template <typename Sink>
void WalkRings(const std::vector<Vect2D>& points, const std::vector<int32_t>& ringSizes,
               Sink& sink) {
  size_t start = 0;
  for (int32_t size : ringSizes) {
    // Sizes that leave the points are not a ring; nothing after them is.
    if (size < 1 || static_cast<size_t>(size) > points.size() - start) break;
    const size_t n = static_cast<size_t>(size);
    if (Distance(points[start], points[start + n - 1]) >= kPointTolerance) {
      start += n;
      continue;
    }
    sink.BeginLoop();
    const NodeHandle first = sink.Node(start);
    NodeHandle previous = first;
    for (size_t i = 1; i < n; ++i) {
      const Vect2D& p = points[start + i];
      if (Distance(p, sink.Position(previous)) <= kPointTolerance) continue;
      if (i == n - 1 && Distance(p, sink.Position(first)) <= kPointTolerance) continue;
      const NodeHandle node = sink.Node(start + i);
      sink.Segment(previous, node);
      previous = node;
    }
    if (Distance(sink.Position(first), sink.Position(previous)) > kPointTolerance) {
      sink.Segment(previous, first);
    }
    start += n;
  }
}

// Merging by the ordered map, as the specified reading does: a new node for
// every point that no earlier node matches within the tolerance.
template <typename AddNode>
struct MapMerge {
  const std::vector<Vect2D>& points;
  AddNode addNode;       // (index) -> the handle of a new node for points[index]
  NodeHandle nodes = 0;  // made so far: the next one's handle
  std::map<Vect2D, NodeHandle, ByPointLess> byPosition;
  NodeHandle operator()(size_t i) {
    const auto [it, added] = byPosition.emplace(points[i], nodes);
    if (added) {
      addNode(i);
      ++nodes;
    }
    return it->second;
  }
};

// Merging by the keys of ExactKeys: the node of a point's key, made at the
// first point of that key that the walk keeps. The node is written over
// the key's own entry, as -1 - node: a key's entry names the key itself
// until then, every other entry names its key throughout.
template <typename AddNode>
struct KeyMerge {
  std::vector<int32_t>& keyOf;
  AddNode addNode;
  NodeHandle operator()(size_t i) {
    int32_t& entry = keyOf[i] < 0 ? keyOf[i] : keyOf[static_cast<size_t>(keyOf[i])];
    if (entry >= 0) entry = -1 - addNode(i);
    return -1 - entry;
  }
};

// The walk into the grid's nodes and loops.
template <typename Merge>
struct GridSink {
  HGrid& grid;
  Merge& merge;
  void BeginLoop() { grid.loops.emplace_back(); }
  NodeHandle Node(size_t i) { return merge(i); }
  const Vect2D& Position(NodeHandle n) const { return grid.Position(n); }
  void Segment(NodeHandle a, NodeHandle b) {
    grid.loops.back().segments.push_back(HFroSeg{a, b, kNullHandle, kNullHandle});
  }
};

// The walk straight into an outline.
template <typename Merge>
struct OutlineSink {
  RingOutline& out;
  Merge& merge;
  void BeginLoop() {}
  NodeHandle Node(size_t i) { return merge(i); }
  const Vect2D& Position(NodeHandle n) const { return out.positions[static_cast<size_t>(n)]; }
  void Segment(NodeHandle a, NodeHandle b) { out.segments.push_back({a, b}); }
};

}  // namespace

void HGrid::ReadRingsLiteral(const std::vector<Vect2D>& points,
                             const std::vector<int32_t>& ringSizes) {
  const auto addNode = [&](size_t i) {
    nodes.push_back(HGrdPnt{points[i], static_cast<int32_t>(i)});
    return static_cast<NodeHandle>(nodes.size() - 1);
  };
  MapMerge<decltype(addNode)> merge{points, addNode, static_cast<NodeHandle>(nodes.size()), {}};
  GridSink<decltype(merge)> sink{*this, merge};
  WalkRings(points, ringSizes, sink);
}

void HGrid::ReadRingsFast(const std::vector<Vect2D>& points,
                          const std::vector<int32_t>& ringSizes) {
  std::vector<int32_t> keyOf;
  if (!ExactKeys(points, keyOf)) return ReadRingsLiteral(points, ringSizes);
  const auto addNode = [&](size_t i) {
    nodes.push_back(HGrdPnt{points[i], static_cast<int32_t>(i)});
    return static_cast<NodeHandle>(nodes.size() - 1);
  };
  KeyMerge<decltype(addNode)> merge{keyOf, addNode};
  GridSink<decltype(merge)> sink{*this, merge};
  WalkRings(points, ringSizes, sink);
}

void ReadOutline(const std::vector<Vect2D>& points, const std::vector<int32_t>& ringSizes,
                 RingOutline& out) {
  out.positions.clear();
  out.segments.clear();
  out.pointIndex.clear();
  // Sized once: no more nodes or segments than points, and room for the
  // corners that the robust route appends. Pages never written are never
  // touched.
  out.positions.reserve(points.size() + 4);
  out.segments.reserve(points.size());
  // One ring without repeated points (the usual large polygon) makes node i
  // of point i: the list starts only where that stops holding.
  bool identity = true;
  const auto addNode = [&](size_t i) {
    const size_t node = out.positions.size();
    out.positions.push_back(points[i]);
    if (identity && i != node) {
      identity = false;
      out.pointIndex.reserve(points.size());
      for (size_t k = 0; k < node; ++k) out.pointIndex.push_back(static_cast<int32_t>(k));
    }
    if (!identity) out.pointIndex.push_back(static_cast<int32_t>(i));
    return static_cast<NodeHandle>(node);
  };
  std::vector<int32_t> keyOf;
  if (ExactKeys(points, keyOf)) {
    KeyMerge<decltype(addNode)> merge{keyOf, addNode};
    OutlineSink<decltype(merge)> sink{out, merge};
    WalkRings(points, ringSizes, sink);
  } else {
    keyOf = {};
    MapMerge<decltype(addNode)> merge{points, addNode, 0, {}};
    OutlineSink<decltype(merge)> sink{out, merge};
    WalkRings(points, ringSizes, sink);
  }
}

}  // namespace tarvo::triangle
