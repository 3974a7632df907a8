#pragma once
// Inside the Windows platform layer: modal dialogs as real windows.
#include <windows.h>

#include "platform/DialogSurface.h"

namespace tarvo::platform::win32 {

/// Shows the dialog from its module's own template (found by the module's
/// file name) and passes the user's input to it until it has ended. Returns
/// at once when the template is not a resource of a loaded module.
void RunDialogWindow(DialogSurface& dialog);

/// The real window behind a handle the framework hands out: the window of a
/// running dialog for its surface handle, the handle itself when it is a
/// window, else null.
HWND RealWindow(WindowHandle handle);

}  // namespace tarvo::platform::win32
