#include "platform/Ui.h"

#include <cstdio>

namespace tarvo::platform {
namespace {

class DefaultSink final : public UiSink {
 public:
  int MessageBox(WindowHandle, const std::string& text, const std::string& caption) override {
    std::fprintf(stderr, "%s%s%s\n", caption.c_str(), caption.empty() ? "" : ": ", text.c_str());
    return kMessageBoxOk;
  }
  bool SaveFileName(const SaveFileRequest& request, std::string& path) override {
    path = request.proposedName;
    return !path.empty();
  }
};

DefaultSink defaultSink;
UiSink* currentSink = &defaultSink;

// Stands in for GetDesktopWindow(): a fixed, recognisable value.
unsigned char desktopWindow;

}  // namespace

void SetUiSink(UiSink* sink) { currentSink = sink != nullptr ? sink : &defaultSink; }

UiSink& CurrentUiSink() { return *currentSink; }

int ShowMessageBox(WindowHandle owner, const std::string& text, const std::string& caption) {
  return currentSink->MessageBox(owner, text, caption);
}

bool AskSaveFileName(const SaveFileRequest& request, std::string& path) {
  return currentSink->SaveFileName(request, path);
}

void RunModalDialog(DialogSurface& dialog) { currentSink->RunModalDialog(dialog); }

WindowHandle DesktopWindow() { return &desktopWindow; }

}  // namespace tarvo::platform
