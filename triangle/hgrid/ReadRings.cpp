// Reading the rings into nodes and loops, merging coincident points.
#include <cmath>
#include <map>

#include "triangle/PointOrder.h"
#include "triangle/Predicates.h"
#include "triangle/hgrid/HGrid.h"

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
  for (size_t k = 0; k < order.size(); ++k) {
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

template <typename NodeFor>
void HGrid::ReadLoops(const std::vector<Vect2D>& points, const std::vector<int32_t>& ringSizes,
                      NodeFor&& nodeFor) {
  size_t start = 0;
  for (int32_t size : ringSizes) {
    // Sizes that leave the points are not a ring; nothing after them is.
    if (size < 1 || static_cast<size_t>(size) > points.size() - start) break;
    const size_t n = static_cast<size_t>(size);
    if (Distance(points[start], points[start + n - 1]) >= kPointTolerance) {
      start += n;
      continue;
    }
    loops.emplace_back();
    std::vector<HFroSeg>& segs = loops.back().segments;
    const NodeHandle first = nodeFor(start);
    NodeHandle previous = first;
    for (size_t i = 1; i < n; ++i) {
      const Vect2D& p = points[start + i];
      if (Distance(p, Position(previous)) <= kPointTolerance) continue;
      if (i == n - 1 && Distance(p, Position(first)) <= kPointTolerance) continue;
      const NodeHandle node = nodeFor(start + i);
      segs.push_back(HFroSeg{previous, node, kNullHandle, kNullHandle});
      previous = node;
    }
    if (Distance(Position(first), Position(previous)) > kPointTolerance) {
      segs.push_back(HFroSeg{previous, first, kNullHandle, kNullHandle});
    }
    start += n;
  }
}

void HGrid::ReadRingsLiteral(const std::vector<Vect2D>& points,
                             const std::vector<int32_t>& ringSizes) {
  std::map<Vect2D, NodeHandle, ByPointLess> byPosition;
  ReadLoops(points, ringSizes, [&](size_t i) {
    const auto [it, added] = byPosition.emplace(points[i], static_cast<NodeHandle>(nodes.size()));
    if (added) nodes.push_back(HGrdPnt{points[i], static_cast<int32_t>(i)});
    return it->second;
  });
}

void HGrid::ReadRingsFast(const std::vector<Vect2D>& points,
                          const std::vector<int32_t>& ringSizes) {
  std::vector<int32_t> keyOf;
  if (!ExactKeys(points, keyOf)) return ReadRingsLiteral(points, ringSizes);
  std::vector<NodeHandle> nodeOfKey(points.size(), kNullHandle);
  ReadLoops(points, ringSizes, [&](size_t i) {
    NodeHandle& node = nodeOfKey[static_cast<size_t>(keyOf[i])];
    if (node == kNullHandle) {
      node = static_cast<NodeHandle>(nodes.size());
      nodes.push_back(HGrdPnt{points[i], static_cast<int32_t>(i)});
    }
    return node;
  });
}

}  // namespace tarvo::triangle
