#include "conversion/PathFill.h"

#include "driver/PlotJob.h"

namespace tarvo::conversion {

/// The fill mode value of the winding rule.
inline constexpr int32_t kFillModeWinding = 2;

void FillPath(const PlotDriver& driver, PlotJob& job) {
  if (job.path.figures.empty()) return;
  const bool nonzero = job.path.fillRule || job.fillMode == kFillModeWinding;
  ScanLineFill(driver, job, job.path, nonzero);
}

// The slab decomposition goes in here (levels, swap test, edge pairing).
void ScanLineFill(const PlotDriver&, PlotJob&, const DrawingPath&, bool) {}

}  // namespace tarvo::conversion
