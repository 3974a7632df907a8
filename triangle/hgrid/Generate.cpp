// Running the phases and reading out the triangles.
#include <ctime>
#include <memory>

#include "triangle/Except.h"
#include "triangle/hgrid/HGrid.h"

namespace tarvo::triangle {

namespace {

// The process clock in milliseconds.
long ClockMs() { return static_cast<long>(std::clock() * 1000.0 / CLOCKS_PER_SEC); }

double SecondsSince(long startMs) { return static_cast<double>(ClockMs() - startMs) * 0.001; }

}  // namespace

// ReadRings must have filled the nodes and loops first. Only a thrown Except pointer turns into
// false; WorkBudgetExceeded passes through to the caller. A failure leaves the mesh as far as it
// got.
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
    // The exception arrives as a pointer, so this owner deletes it after the report.
    const std::unique_ptr<Except> owned(e);
    // Puts buffered progress lines out ahead of the report on stderr.
    std::fflush(stdout);
    owned->Report(stderr);
    return false;
  }
  return true;
}

// Writes indices of the input points, not node handles. Box corners carry -1, so this belongs
// after the phases, once no triangle touches a corner.
void HGrid::AppendTriangles(PolygonRings& rings) const {
  rings.triangles.reserve(rings.triangles.size() + static_cast<size_t>(TriangleCount()));
  for (CellHandle t = First(); t != kNullHandle; t = Next(t)) {
    const HGrdTri& tri = Tri(t);
    rings.triangles.push_back(
        IndexTriple{nodes[tri.node[0]].index, nodes[tri.node[1]].index, nodes[tri.node[2]].index});
  }
}

// When i is past the end, out stays untouched.
bool PolygonRings::GetTriangle(size_t i, Vect2D out[3]) const {
  if (i >= triangles.size()) return false;
  const IndexTriple& t = triangles[i];
  out[0] = points[t.a];
  out[1] = points[t.b];
  out[2] = points[t.c];
  return true;
}

}  // namespace tarvo::triangle
