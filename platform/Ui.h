#pragma once
// Message boxes, the save dialog, modal dialogs and the desktop window. In the
// native build all of them go through one replaceable sink: tests install a
// scripted one, the host program a terminal one. The sink lives in the
// platform library, which the host and the driver module share, so a dialog
// that the driver runs inside the host's process reaches the front end the
// host program installed.
#include <cstdint>
#include <string>

#include "host/Types.h"
#include "platform/DialogSurface.h"
#include "platform/Export.h"

namespace tarvo::platform {

/// OFN_HIDEREADONLY, the only flag the driver's save dialog sets.
inline constexpr uint32_t kSaveHideReadOnly = 0x00000004;
/// IDOK, the answer of a message box with an OK button.
inline constexpr int kMessageBoxOk = 1;

struct SaveFileRequest {
  WindowHandle owner = nullptr;
  std::string defaultExtension;  // as the caller gives it, e.g. "*.jww"
  std::string proposedName;      // e.g. "Drawing1.jww"
  std::string filter;            // in the framework's "text|pattern||" form
  uint32_t flags = 0;
};

class UiSink {
 public:
  virtual ~UiSink() = default;
  /// A modal message box with an OK button; returns the button pressed.
  virtual int MessageBox(WindowHandle owner, const std::string& text,
                         const std::string& caption) = 0;
  /// A modal save dialog; true and the full path when the user confirms.
  virtual bool SaveFileName(const SaveFileRequest& request, std::string& path) = 0;
  /// Shows an initialised dialog and feeds the user's input to it until it has
  /// ended. A sink that cannot show it returns at once; the dialog then ends
  /// as cancelled, which is also what a sink without dialogs does.
  virtual void RunModalDialog(DialogSurface& /*dialog*/) {}
};

/// Installs a sink (null restores the default, which writes messages to
/// standard error, accepts the proposed name in the current folder and shows
/// no dialog, so every dialog ends as cancelled).
TARVO_PLATFORM_API void SetUiSink(UiSink* sink);
TARVO_PLATFORM_API UiSink& CurrentUiSink();

TARVO_PLATFORM_API int ShowMessageBox(WindowHandle owner, const std::string& text,
                                      const std::string& caption);
TARVO_PLATFORM_API bool AskSaveFileName(const SaveFileRequest& request, std::string& path);
TARVO_PLATFORM_API void RunModalDialog(DialogSurface& dialog);
/// The desktop window, the owner of last resort.
TARVO_PLATFORM_API WindowHandle DesktopWindow();

}  // namespace tarvo::platform
