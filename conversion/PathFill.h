#pragma once
// Filling the recorded path by scan lines: horizontal slabs at every vertex
// height, one trapezoid solid per pair of crossing edges in each slab (slabs
// cut where edges cross), or, where that would take more than a budget
// proportional to the edges, trapezoids merged across slabs.
#include <vector>

#include "conversion/ScanLine.h"
#include "driver/Coordinates.h"
#include "driver/DrawingPath.h"
#include "driver/JobDrawing.h"

namespace tarvo::conversion {

/// The fill-path callback: fills the job's path, which stays recorded, by
/// the host's rule.
void FillPath(const DeviceMapping& map, JobDrawing& job);

/// The host's fill rule: nonzero winding when the last fill mode is 2
/// (winding), even-odd otherwise.
bool HostFillsNonzero(const JobDrawing& job);

/// Appends the trapezoid solids that cover the path's figures of three or
/// more points, by even-odd or nonzero winding: exactly that region, each
/// point once, whether the figures cross themselves and each other or not.
void ScanLineFill(const DeviceMapping& map, JobDrawing& job, const DrawingPath& path,
                  bool nonzeroWinding);

/// The same decomposition over figures that need not be recorded in a path
/// (a polygon that the triangulator gave up on).
void ScanLineFill(const DeviceMapping& map, JobDrawing& job, const std::vector<FigureView>& figures,
                  bool nonzeroWinding);

}  // namespace tarvo::conversion
