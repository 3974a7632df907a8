/*
 * Appends device points as line records in drawing coordinates, or records them as a figure
 * between BeginPath and EndPath.
 */
#include "conversion/Polyline.h"

#include "conversion/Append.h"
#include "driver/DrawingPath.h"
#include "jww/Records.h"

namespace tarvo::conversion {

void DrawPolyline(const DeviceMapping& map, JobDrawing& job, const DevicePoint* points,
                  int32_t count) {
  if (job.pathMode) {
    RecordFigure(job.path, points, count);
    return;
  }
  // Four points give three lines; an outline closes only if its last point repeats the first.
  if (points == nullptr || count < 2 || !HasDocument(job)) return;
  jww::CDataSen line;
  line.attributes = job.attributes;
  // Each point is mapped once; a segment's end is the next one's start.
  DrawingPoint start = map(points[0].x, points[0].y);
  for (int32_t i = 1; i < count; ++i) {
    const DrawingPoint end = map(points[i].x, points[i].y);
    line.startX = start.x;
    line.startY = start.y;
    line.endX = end.x;
    line.endY = end.y;
    AppendRecord(job, line);
    start = end;
  }
}

void DrawCurve(JobDrawing&, const DevicePoint*, int32_t) {}

void BeginPath(JobDrawing& job) {
  // EndPath leaves the figures in place, so without this they would join the new path.
  ClearPath(job.path);
  job.pathMode = true;
}

void EndPath(JobDrawing& job) { job.pathMode = false; }

}  // namespace tarvo::conversion
