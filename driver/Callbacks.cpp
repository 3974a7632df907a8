#include <cstring>

#include "driver/PlotDriver.h"

namespace tarvo {

// The drawing entries arrive with the plot job; until then installing leaves
// the table empty.
int32_t PlotDriver::InstallCallbacks(PlotContext* context) {
  hostContext = context;
  if (context != nullptr) context->callbackTable = &callbacks;
  return 1;
}

int32_t PlotDriver::RemoveCallbacks(PlotContext*) {
  std::memset(&callbacks, 0, sizeof callbacks);
  return 1;
}

}  // namespace tarvo
