/*
 * Finds the driver and job behind a context; a null context yields two nulls.
 */
#include "driver/PlotJob.h"

#include "driver/PlotDriver.h"

namespace tarvo {

JobAccess Reach(PlotContext* context) {
  if (context == nullptr) return {nullptr, nullptr};
  return {static_cast<PlotDriver*>(context->driver), context->job};
}

}  // namespace tarvo
