// The replaceable UI sink: every message box, save dialog and modal dialog
// goes to the one installed, else to the build's default.
#include "platform/Ui.h"
#include "platform/common/UiSinkDefault.h"

namespace tarvo::platform {
namespace {

UiSink* installed = nullptr;

}  // namespace

void SetUiSink(UiSink* sink) { installed = sink; }

UiSink& CurrentUiSink() { return installed != nullptr ? *installed : DefaultUiSink(); }

int ShowMessageBox(WindowHandle owner, const std::string& text, const std::string& caption) {
  return CurrentUiSink().MessageBox(owner, text, caption);
}

bool AskSaveFileName(const SaveFileRequest& request, std::string& path) {
  return CurrentUiSink().SaveFileName(request, path);
}

void RunModalDialog(DialogSurface& dialog) { CurrentUiSink().RunModalDialog(dialog); }

}  // namespace tarvo::platform
