#include "conversion/PolygonOutput.h"

#include "conversion/Append.h"
#include "conversion/DrawingPath.h"
#include "driver/Coordinates.h"
#include "driver/PlotJob.h"
#include "jww/Records.h"

namespace tarvo::conversion {

void DrawPolygon(const PlotDriver& driver, PlotJob& job, const DevicePoint* points, int32_t count) {
  if (job.pathMode) {
    RecordFigure(job.path, points, count);
    return;
  }
  if (points == nullptr || count <= 2) return;  // negative counts included
  if (count <= 4) {
    DirectSolid(driver, job, points, count);
  } else {
    TriangulatedSolids(driver, job, points, count);
  }
}

void DirectSolid(const PlotDriver& driver, PlotJob& job, const DevicePoint* points, int32_t count) {
  if (!HasDocument(job)) return;
  const DeviceMapping map = DeviceMapping::Of(driver);
  const DrawingPoint p0 = map(points[0].x, points[0].y);
  const DrawingPoint p1 = map(points[1].x, points[1].y);
  const DrawingPoint p2 = map(points[2].x, points[2].y);
  const DrawingPoint p3 = count == 4 ? map(points[3].x, points[3].y) : p2;
  jww::EntityAttributes attributes = job.attributes;
  attributes.penColour = jww::kSolidOwnColour;
  AppendRecord(job, jww::CDataSolid(attributes, p0.x, p0.y, p1.x, p1.y, p2.x, p2.y, p3.x, p3.y,
                                    job.currentColour));
}

}  // namespace tarvo::conversion

namespace tarvo::conversion {

// The triangulator's rings go in here: one ring of the polygon's points in
// drawing millimetres, closed once; each triangle (a, b, c) becomes a solid
// (a, a, b, c) with the current attributes and colour.
void TriangulatedSolids(const PlotDriver&, PlotJob&, const DevicePoint*, int32_t) {}

}  // namespace tarvo::conversion
