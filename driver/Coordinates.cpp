/*
 * Builds a DeviceMapping from the driver's current state and applies it; both point conversions
 * build a fresh one per call.
 */
#include "driver/Coordinates.h"

#include "driver/PlotDriver.h"
#include "driver/PlotJob.h"

namespace tarvo {

DeviceMapping DeviceMapping::Of(const PlotDriver& driver) {
  const PlotContext* context = driver.hostContext;
  const PlotJob* job = context != nullptr ? context->job : nullptr;
  // At 2540 dots per inch, x = 100 gives 100 * -25.4 / 2540 = -1 mm.
  return {static_cast<double>(EffectiveResolution(driver.settings)),
          job != nullptr ? job->pageHeight : 0.0};
}

DrawingPoint DeviceToDrawing(const PlotDriver& driver, int32_t x, int32_t y) {
  return DeviceMapping::Of(driver)(x, y);
}

DrawingPoint DeviceToDrawing(const PlotDriver& driver, double x, double y) {
  return DeviceMapping::Of(driver)(x, y);
}

}  // namespace tarvo
