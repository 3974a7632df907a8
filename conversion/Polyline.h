#pragma once
// Polylines, the curve callback and the begin-path and end-path brackets of
// path recording.
#include <cstdint>

#include "driver/Coordinates.h"
#include "driver/JobDrawing.h"
#include "host/Types.h"

namespace tarvo::conversion {

/// Outside a path: one line record per segment. Inside: one recorded figure.
void DrawPolyline(const DeviceMapping& map, JobDrawing& job, const DevicePoint* points,
                  int32_t count);
/// Curves produce nothing, in or out of a path.
void DrawCurve(JobDrawing& job, const DevicePoint* points, int32_t count);
/// Empties the path and starts recording.
void BeginPath(JobDrawing& job);
/// Stops recording; the figures stay for the fill.
void EndPath(JobDrawing& job);

}  // namespace tarvo::conversion
