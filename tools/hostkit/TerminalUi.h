#pragma once
// The host program's answers to the driver's message boxes and save dialog.
#include <cstdio>
#include <string>

#include "platform/Ui.h"

namespace tarvo::hostkit {

class TerminalUi final : public platform::UiSink {
 public:
  /// `folder` is where a proposed file name goes when nobody is asked (and
  /// the suggestion when somebody is); empty means the current folder.
  /// `interactive` says whether a person answers on the terminal.
  TerminalUi(std::string folder, bool interactive, std::FILE* in = stdin, std::FILE* out = stderr);

  /// True when standard input and standard error are both terminals.
  static bool TerminalAttached();

  int MessageBox(WindowHandle owner, const std::string& text, const std::string& caption) override;
  /// On a terminal: asks, showing the proposed path; an empty answer takes
  /// it, end of input cancels. Otherwise takes the proposed name in the
  /// folder.
  bool SaveFileName(const platform::SaveFileRequest& request, std::string& path) override;

 private:
  std::string folder_;
  bool interactive_;
  std::FILE* in_;
  std::FILE* out_;
};

/// Installs a sink for the lifetime of the object and restores the one before.
class ScopedUiSink {
 public:
  explicit ScopedUiSink(platform::UiSink& sink) : previous_(&platform::CurrentUiSink()) {
    platform::SetUiSink(&sink);
  }
  ~ScopedUiSink() { platform::SetUiSink(previous_); }
  ScopedUiSink(const ScopedUiSink&) = delete;
  ScopedUiSink& operator=(const ScopedUiSink&) = delete;

 private:
  platform::UiSink* previous_;
};

}  // namespace tarvo::hostkit
