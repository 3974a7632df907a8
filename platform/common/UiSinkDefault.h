#pragma once
// Inside the platform layer: the sink in force when none is installed, one
// per build (the terminal stand-in natively, the system's windows on Windows).
#include "platform/Ui.h"

namespace tarvo::platform {

UiSink& DefaultUiSink();

}  // namespace tarvo::platform
