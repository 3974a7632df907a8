/*
 * A user interface that never waits for anyone: messages go to stderr and are answered with OK,
 * and a save request gets its own proposed name back.
 */
#include "platform/Ui.h"

#include <cstdio>

#include "platform/common/UiSinkDefault.h"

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
    // With no proposed name there is nothing to save to, so the request fails.
    return !path.empty();
  }
};

// Stands in for GetDesktopWindow(): a fixed, recognisable value.
unsigned char desktopWindow;

}  // namespace

UiSink& DefaultUiSink() {
  static DefaultSink sink;
  return sink;
}

WindowHandle DesktopWindow() { return &desktopWindow; }

}  // namespace tarvo::platform
