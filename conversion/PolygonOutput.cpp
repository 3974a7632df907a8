#include "conversion/PolygonOutput.h"

#include <new>
#include <vector>

#include "conversion/Append.h"
#include "conversion/PathFill.h"
#include "driver/DrawingPath.h"
#include "jww/Records.h"
#include "triangle/PolygonRings.h"
#include "triangle/RingCrossing.h"

namespace tarvo::conversion {

void DrawPolygon(const DeviceMapping& map, JobDrawing& job, const DevicePoint* points,
                 int32_t count) {
  if (job.pathMode) {
    RecordFigure(job.path, points, count);
    return;
  }
  if (points == nullptr || count <= 2) return;  // negative counts included
  if (count <= 4) {
    DirectSolid(map, job, points, count);
  } else {
    LargePolygon(map, job, points, count);
  }
}

void DirectSolid(const DeviceMapping& map, JobDrawing& job, const DevicePoint* points,
                 int32_t count) {
  if (!HasDocument(job)) return;
  const DrawingPoint p0 = map(points[0].x, points[0].y);
  const DrawingPoint p1 = map(points[1].x, points[1].y);
  const DrawingPoint p2 = map(points[2].x, points[2].y);
  const DrawingPoint p3 = count == 4 ? map(points[3].x, points[3].y) : p2;
  AppendRecord(job, jww::CDataSolid(SolidAttributes(job), p0.x, p0.y, p1.x, p1.y, p2.x, p2.y, p3.x,
                                    p3.y, job.currentColour));
}

}  // namespace tarvo::conversion

namespace tarvo::conversion {
namespace {

bool IsClosed(const DevicePoint* points, int32_t count) {
  return count > 0 && points[0].x == points[count - 1].x && points[0].y == points[count - 1].y;
}

// The crossing test on the device integers as doubles, closed once, in
// `ring`; left there for the triangulator, which takes the same room.
bool RingCrosses(const DevicePoint* points, int32_t count, std::vector<triangle::Vect2D>& ring) {
  if (points == nullptr || count < 2) return false;
  ring.clear();
  ring.reserve(static_cast<size_t>(count) + 1);
  for (int32_t i = 0; i < count; ++i) ring.push_back({double(points[i].x), double(points[i].y)});
  if (!IsClosed(points, count)) ring.push_back(ring.front());
  return triangle::RingsCross(ring, {static_cast<int32_t>(ring.size())});
}

// One ring of the polygon's points in drawing millimetres, closed once, in
// the room of `ring` (whatever it held); each triangle (a, b, c) becomes a
// solid (a, a, b, c) in the fill's own colour, like a direct solid: a fill's
// colour must not depend on its shape.
bool SolidsOfRing(const DeviceMapping& map, JobDrawing& job, const DevicePoint* points,
                  int32_t count, std::vector<triangle::Vect2D>&& ring) {
  if (points == nullptr || count < 0 || !HasDocument(job)) return true;
  bool triangulated = false;
  triangle::PolygonRings rings;
  try {
    ring.resize(static_cast<size_t>(count) + (count > 0 && !IsClosed(points, count) ? 1 : 0));
    for (int32_t i = 0; i < count; ++i) {
      const DrawingPoint p = map(points[i].x, points[i].y);
      ring[static_cast<size_t>(i)] = {p.x, p.y};
    }
    if (ring.size() > static_cast<size_t>(count)) ring.back() = ring.front();
    rings.points = std::move(ring);
    rings.ringSizes.push_back(static_cast<int32_t>(rings.points.size()));
    triangulated = rings.Triangulate();
  } catch (const std::bad_alloc&) {
    // Out of memory: the call's records are lost, and the job says so.
    throw;
  } catch (...) {
    // Anything else that leaves the triangulator (a container beyond its
    // limits) ends this route only.
    triangulated = false;
  }
  if (!triangulated) return false;
  // The ring in millimetres goes before the solids' list is made, so that
  // the two never count together at the peak: each corner is mapped again
  // from the host's point, by the same expression, to the same value (the
  // closing point, when added, is the first one).
  std::vector<triangle::Vect2D>().swap(rings.points);
  ReserveRecords<jww::CDataSolid>(job, rings.triangles.size());
  const jww::EntityAttributes attributes = SolidAttributes(job);
  const auto corner = [&](int32_t index) {
    const DevicePoint& p = points[index < count ? index : 0];
    return map(p.x, p.y);
  };
  for (const triangle::IndexTriple& t : rings.triangles) {
    const DrawingPoint a = corner(t.a), b = corner(t.b), c = corner(t.c);
    AppendRecord(job, jww::CDataSolid(attributes, a.x, a.y, a.x, a.y, b.x, b.y, c.x, c.y,
                                      job.currentColour));
  }
  return true;
}

}  // namespace

void LargePolygon(const DeviceMapping& map, JobDrawing& job, const DevicePoint* points,
                  int32_t count) {
  if (points == nullptr || count < 0 || !HasDocument(job)) return;
  // A crossing ring never reaches the triangulator: its triangles would miss
  // parts of the region or cover parts twice. The scan lines fill it as the
  // host meant, and just as well a ring the triangulator gave up on, so that
  // no polygon is lost.
  std::vector<triangle::Vect2D> ring;
  bool filled = false;
  if (!RingCrosses(points, count, ring))
    filled = SolidsOfRing(map, job, points, count, std::move(ring));
  if (!filled) {
    std::vector<triangle::Vect2D>().swap(ring);  // the scan lines need none of it
    ScanLineFill(map, job, {FigureView{points, count, true}}, HostFillsNonzero(job));
  }
}

bool RingCrossesItself(const DevicePoint* points, int32_t count) {
  std::vector<triangle::Vect2D> ring;
  return RingCrosses(points, count, ring);
}

bool TriangulatedSolids(const DeviceMapping& map, JobDrawing& job, const DevicePoint* points,
                        int32_t count) {
  return SolidsOfRing(map, job, points, count, {});
}

}  // namespace tarvo::conversion
