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

namespace tarvo::triangle {

namespace {

constexpr size_t kHgridRouteNodes = 10000;
constexpr double kWorkPerNodeLog = 8.0;

int64_t WorkBudget(size_t nodes) {
  const double n = static_cast<double>(nodes < 2 ? 2 : nodes);
  return static_cast<int64_t>(kWorkPerNodeLog * n * std::log2(n)) + 1000;
}

long ClockMs() { return static_cast<long>(std::clock() * 1000.0 / CLOCKS_PER_SEC); }

// The boundary as ReadRings made it: node positions and segments.
struct Outline {
  std::vector<Vect2D> positions;
  std::vector<IndexedEdge> segments;
};

// Reads the rings; with checkCrossing, refuses crossing ones with a reason.
bool ReadAndCheck(PolygonRings& rings, HGrid& grid, Outline& outline, bool checkCrossing) {
  std::printf("Triangulation started\n");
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
  Outline outline;
  if (!ReadAndCheck(rings, grid, outline, checkCrossing)) return false;
  const bool ok = grid.Generate();
  if (ok) grid.AppendTriangles(rings);
  std::fflush(stdout);
  return ok;
}

// All the robust route needs of the grid: for every node, its point in the
// caller's points. The grid's own copy of the points can go before the
// route builds its mesh.
std::vector<int32_t> NodeIndices(const HGrid& grid) {
  std::vector<int32_t> indices;
  indices.reserve(grid.nodes.size());
  for (const HGrdPnt& node : grid.nodes) indices.push_back(node.index);
  return indices;
}

// The outline's positions are handed over: the route's last use of them.
bool RunRobust(PolygonRings& rings, const std::vector<int32_t>& nodeIndex, Outline& outline) {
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
  for (IndexTriple& t : triangles) {
    t = IndexTriple{nodeIndex[t.a], nodeIndex[t.b], nodeIndex[t.c]};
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

}  // namespace

bool Triangulate(PolygonRings& rings, Strategy strategy) { return RunHgrid(rings, strategy, true); }

bool TriangulateUnchecked(PolygonRings& rings, Strategy strategy) {
  return RunHgrid(rings, strategy, false);
}

// The constrained Delaunay route finds crossing rings on its own, in the
// recovery, at no extra cost: the sweep runs only before the hgrid route.
bool TriangulateRobust(PolygonRings& rings) {
  auto grid = std::make_unique<HGrid>();
  Outline outline;
  ReadAndCheck(rings, *grid, outline, false);
  const std::vector<int32_t> nodeIndex = NodeIndices(*grid);
  grid.reset();
  return RunRobust(rings, nodeIndex, outline);
}

bool PolygonRings::Triangulate() {
  auto grid = std::make_unique<HGrid>(Strategy::kFast);
  Outline outline;
  ReadAndCheck(*this, *grid, outline, false);
  const size_t nodes = outline.positions.size();
  if (nodes <= kHgridRouteNodes) {
    if (ReportCrossing(outline.positions, outline.segments, stderr)) return false;
    grid->SetWorkBudget(WorkBudget(nodes));
    try {
      if (grid->Generate()) {
        grid->AppendTriangles(*this);
        std::fflush(stdout);
        return true;
      }
      // Given up (reported): the robust route takes the same rings.
    } catch (const WorkBudgetExceeded&) {
      std::printf("work budget passed\n");
    }
  }
  const std::vector<int32_t> nodeIndex = NodeIndices(*grid);
  grid.reset();
  return RunRobust(*this, nodeIndex, outline);
}

}  // namespace tarvo::triangle
