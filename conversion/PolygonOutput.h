#pragma once
// Filled polygons: a triangle or quadrilateral becomes one solid; a larger
// polygon is split into triangles; inside a path the polygon is recorded.
#include <cstdint>

#include "host/Types.h"

namespace tarvo {
class PlotDriver;
struct PlotJob;
}  // namespace tarvo

namespace tarvo::conversion {

/// The polygon callback.
void DrawPolygon(const PlotDriver& driver, PlotJob& job, const DevicePoint* points, int32_t count);

/// One solid with pen colour 10 and the current colour: corners P0 P1 P2 P2
/// for three points, P0 P1 P2 P3 for four.
void DirectSolid(const PlotDriver& driver, PlotJob& job, const DevicePoint* points, int32_t count);

/// A polygon of more than four points, one solid per triangle.
void TriangulatedSolids(const PlotDriver& driver, PlotJob& job, const DevicePoint* points,
                        int32_t count);

}  // namespace tarvo::conversion
