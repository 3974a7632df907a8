#include "driver/PlotDriver.h"

namespace tarvo {

// The settings dialog is wired in with the dialogs; until then the slot
// answers as specified for a dialog that was closed.
int32_t PlotDriver::ShowProperties(WindowHandle) { return 1; }

}  // namespace tarvo
