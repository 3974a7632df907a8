// Reading the rings and running the phases.
#include <algorithm>
#include <cmath>
#include <ctime>
#include <map>
#include <memory>

#include "triangle/Except.h"
#include "triangle/PointOrder.h"
#include "triangle/Predicates.h"
#include "triangle/hgrid/HGrid.h"

namespace tarvo::triangle {

namespace {

struct ByPointLess {
  bool operator()(const Vect2D& a, const Vect2D& b) const { return PointLess(a, b); }
};

// The process clock in milliseconds.
long ClockMs() { return static_cast<long>(std::clock() * 1000.0 / CLOCKS_PER_SEC); }

double SecondsSince(long startMs) { return static_cast<double>(ClockMs() - startMs) * 0.001; }

}  // namespace

namespace {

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

void HGrid::ReadRings(const std::vector<Vect2D>& points, const std::vector<int32_t>& ringSizes) {
  std::map<Vect2D, NodeHandle, ByPointLess> byPosition;
  std::vector<int32_t> keyOf;
  std::vector<NodeHandle> nodeOfKey;
  const bool exactKeys = strategy_ == Strategy::kFast && ExactKeys(points, keyOf);
  if (exactKeys) nodeOfKey.assign(points.size(), kNullHandle);
  auto nodeFor = [&](size_t i) {
    if (exactKeys) {
      NodeHandle& node = nodeOfKey[static_cast<size_t>(keyOf[i])];
      if (node == kNullHandle) {
        node = static_cast<NodeHandle>(nodes.size());
        nodes.push_back(HGrdPnt{points[i], static_cast<int32_t>(i)});
      }
      return node;
    }
    const auto [it, added] = byPosition.emplace(points[i], static_cast<NodeHandle>(nodes.size()));
    if (added) nodes.push_back(HGrdPnt{points[i], static_cast<int32_t>(i)});
    return it->second;
  };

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

bool HGrid::Generate() {
  const long totalStart = ClockMs();
  long phaseStart = ClockMs();
  try {
    InitTriangles();
    std::printf("InitTriangles() - %2.1f seconds\n\n", SecondsSince(phaseStart));
    std::printf("CheckBoundIntegr()\n");
    phaseStart = ClockMs();
    CheckBoundIntegr();
    std::printf("CheckBoundIntegr() - %2.1f seconds\n\n", SecondsSince(phaseStart));
    std::printf("FlagOuterTris()\n");
    FlagOuterTris();
    std::printf("RemoveOuterTris()\n");
    RemoveOuterTris();
    std::printf("Generation total - %2.1f seconds\n\n", SecondsSince(totalStart));
  } catch (Except* e) {
    const std::unique_ptr<Except> owned(e);
    std::fflush(stdout);
    owned->Report(stderr);
    return false;
  }
  return true;
}

void HGrid::AppendTriangles(PolygonRings& rings) const {
  rings.triangles.reserve(rings.triangles.size() + static_cast<size_t>(TriangleCount()));
  for (CellHandle t = First(); t != kNullHandle; t = Next(t)) {
    const HGrdTri& tri = Tri(t);
    rings.triangles.push_back(IndexTriple{nodes[tri.node[0]].index, nodes[tri.node[1]].index,
                                          nodes[tri.node[2]].index});
  }
}

bool PolygonRings::GetTriangle(size_t i, Vect2D out[3]) const {
  if (i >= triangles.size()) return false;
  const IndexTriple& t = triangles[i];
  out[0] = points[t.a];
  out[1] = points[t.b];
  out[2] = points[t.c];
  return true;
}

}  // namespace tarvo::triangle
