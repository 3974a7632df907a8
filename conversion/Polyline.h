#pragma once
// Polylines, the curve callback and the begin-path and end-path brackets of
// path recording.
#include <cstdint>

#include "host/Types.h"

namespace tarvo {
class PlotDriver;
struct PlotJob;
}  // namespace tarvo

namespace tarvo::conversion {

/// Outside a path: one line record per segment. Inside: one recorded figure.
void DrawPolyline(const PlotDriver& driver, PlotJob& job, const DevicePoint* points, int32_t count);
/// Curves produce nothing, in or out of a path.
void DrawCurve(const PlotDriver& driver, PlotJob& job, const DevicePoint* points, int32_t count);
/// Empties the path and starts recording.
void BeginPath(PlotJob& job);
/// Stops recording; the figures stay for the fill.
void EndPath(PlotJob& job);

}  // namespace tarvo::conversion
