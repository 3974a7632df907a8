#pragma once
// Filled polygons: a triangle or quadrilateral becomes one solid; a larger
// polygon is split into triangles; inside a path the polygon is recorded.
#include <cstdint>

#include "driver/Coordinates.h"
#include "driver/JobDrawing.h"
#include "host/Types.h"

namespace tarvo::conversion {

/// The polygon callback.
void DrawPolygon(const DeviceMapping& map, JobDrawing& job, const DevicePoint* points,
                 int32_t count);

/// One solid with pen colour 10 and the current colour: corners P0 P1 P2 P2
/// for three points, P0 P1 P2 P3 for four.
void DirectSolid(const DeviceMapping& map, JobDrawing& job, const DevicePoint* points,
                 int32_t count);

/// A polygon of more than four points: one solid per triangle; when its
/// ring crosses or overlaps itself (no triangulation of it exists) or the
/// triangulator gives up, the scan-line trapezoids of its ring by the host's
/// fill rule.
void LargePolygon(const DeviceMapping& map, JobDrawing& job, const DevicePoint* points,
                  int32_t count);

/// Whether the polygon's ring, closed back to its first point, crosses or
/// overlaps itself, decided exactly on the device integers. Touching at a
/// vertex and a repeated closing point are no crossing.
bool RingCrossesItself(const DevicePoint* points, int32_t count);

/// One solid per triangle of the polygon; false (and nothing appended) when
/// the triangulator gave up.
bool TriangulatedSolids(const DeviceMapping& map, JobDrawing& job, const DevicePoint* points,
                        int32_t count);

}  // namespace tarvo::conversion
