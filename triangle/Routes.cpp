// The two routes behind PolygonRings::Triangulate and the choice between
// them. Both read the rings with ReadRings (same merging, same indices) and
// refuse rings that cross: the hgrid route after the sweep of
// RingCrossing.h, the other by what its recovery meets. The hgrid route
// runs while the polygon has at most kHgridRouteNodes nodes and its work
// (walk steps, cavity triangles, recovery steps) stays within
// kWorkPerNodeLog * n * log2(n); otherwise, and whenever it gives up, the
// constrained Delaunay route runs. The choice depends on counts only, so a
// polygon always takes the same route.
#include <cmath>
#include <cstdio>
#include <ctime>
#include <memory>
#include <utility>

#include "triangle/Except.h"
#include "triangle/PolygonRings.h"
#include "triangle/Triangulate.h"
#include "triangle/cdt/Cdt.h"
#include "triangle/hgrid/HGrid.h"
#include "triangle/hgrid/ReadOutline.h"

namespace tarvo::triangle {

namespace {

constexpr size_t kHgridRouteNodes = 10000;
constexpr double kWorkPerNodeLog = 8.0;

int64_t WorkBudget(size_t nodes) {
  const double n = static_cast<double>(nodes < 2 ? 2 : nodes);
  return static_cast<int64_t>(kWorkPerNodeLog * n * std::log2(n)) + 1000;
}

long ClockMs() { return static_cast<long>(std::clock() * 1000.0 / CLOCKS_PER_SEC); }

// Reads the rings into the grid and takes its outline (without the point
// indices); with checkCrossing, refuses crossing rings with a reason.
bool ReadAndCheck(PolygonRings& rings, HGrid& grid, RingOutline& outline, bool checkCrossing) {
  grid.ReadRings(rings.points, rings.ringSizes);
  // Room for the four corners of the box that the robust route appends.
  outline.positions.reserve(grid.nodes.size() + 4);
  grid.Outline(outline.positions, outline.segments);
  // No triangulation of crossing rings exists; whatever the phases made of
  // them would miss parts of the region or cover parts twice.
  std::fflush(stdout);
  return !checkCrossing || !ReportCrossing(outline.positions, outline.segments, stderr);
}

bool RunHgrid(PolygonRings& rings, Strategy strategy, bool checkCrossing) {
  HGrid grid(strategy);
  RingOutline outline;
  std::printf("Triangulation started\n");
  if (!ReadAndCheck(rings, grid, outline, checkCrossing)) return false;
  const bool ok = grid.Generate();
  if (ok) grid.AppendTriangles(rings);
  std::fflush(stdout);
  return ok;
}

// The outline's positions are handed over: the route's last use of them.
// Triangles come back on the outline's nodes and leave on the caller's
// points.
bool RunRobust(PolygonRings& rings, RingOutline& outline) {
  const long start = ClockMs();
  std::vector<IndexTriple> triangles;
  try {
    triangles = cdt::TriangulateSegments(std::move(outline.positions), outline.segments);
  } catch (const cdt::SegmentsMeet& meet) {
    std::fflush(stdout);
    ReportMeeting(stderr, meet.segment, meet.other);
    return false;
  } catch (Except* e) {
    const std::unique_ptr<Except> owned(e);
    std::fflush(stdout);
    owned->Report(stderr);
    return false;
  }
  outline.segments = {};
  const std::vector<int32_t>& nodeIndex = outline.pointIndex;
  if (!nodeIndex.empty()) {
    for (IndexTriple& t : triangles) {
      t = IndexTriple{nodeIndex[t.a], nodeIndex[t.b], nodeIndex[t.c]};
    }
  }
  if (rings.triangles.empty()) {
    rings.triangles = std::move(triangles);
  } else {
    rings.triangles.insert(rings.triangles.end(), triangles.begin(), triangles.end());
  }
  std::printf("Constrained Delaunay route - %2.1f seconds\n\n",
              static_cast<double>(ClockMs() - start) * 0.001);
  std::fflush(stdout);
  return true;
}

// The robust route's reading: the outline straight from the points, no grid.
void ReadForRobust(const PolygonRings& rings, RingOutline& outline) {
  ReadOutline(rings.points, rings.ringSizes, outline);
  std::fflush(stdout);
}

// The hgrid route with its budget, on a grid that read the rings; false when
// it gave up (reported) or passed its budget.
bool TryHgrid(PolygonRings& rings, HGrid& grid, size_t nodes) {
  grid.SetWorkBudget(WorkBudget(nodes));
  try {
    if (grid.Generate()) {
      grid.AppendTriangles(rings);
      std::fflush(stdout);
      return true;
    }
    // Given up (reported): the robust route takes the same rings.
  } catch (const WorkBudgetExceeded&) {
    std::printf("work budget passed\n");
  }
  return false;
}

// All the robust route needs of the grid besides its outline: for every
// node, its point in the caller's points. The grid's own copy of the points
// can go before the route builds its mesh.
std::vector<int32_t> NodeIndices(const HGrid& grid) {
  std::vector<int32_t> indices;
  indices.reserve(grid.nodes.size());
  for (const HGrdPnt& node : grid.nodes) indices.push_back(node.index);
  return indices;
}

}  // namespace

bool Triangulate(PolygonRings& rings, Strategy strategy) { return RunHgrid(rings, strategy, true); }

bool TriangulateUnchecked(PolygonRings& rings, Strategy strategy) {
  return RunHgrid(rings, strategy, false);
}

// The constrained Delaunay route finds crossing rings on its own, in the
// recovery, at no extra cost: the sweep runs only before the hgrid route.
bool TriangulateRobust(PolygonRings& rings) {
  RingOutline outline;
  std::printf("Triangulation started\n");
  ReadForRobust(rings, outline);
  return RunRobust(rings, outline);
}

// No more nodes than points: with more points than the hgrid route takes
// nodes, the rings are read without a grid, and a grid is made only if
// merging left few enough nodes for it.
bool PolygonRings::Triangulate() {
  RingOutline outline;
  std::printf("Triangulation started\n");
  if (points.size() > kHgridRouteNodes) {
    ReadForRobust(*this, outline);
    if (outline.positions.size() > kHgridRouteNodes) return RunRobust(*this, outline);
    outline = RingOutline{};
  }
  auto grid = std::make_unique<HGrid>(Strategy::kFast);
  ReadAndCheck(*this, *grid, outline, false);
  if (ReportCrossing(outline.positions, outline.segments, stderr)) return false;
  if (TryHgrid(*this, *grid, outline.positions.size())) return true;
  outline.pointIndex = NodeIndices(*grid);
  grid.reset();
  return RunRobust(*this, outline);
}

}  // namespace tarvo::triangle
