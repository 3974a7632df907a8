// tarvo settings: the driver's settings dialog on the settings the host
// keeps, in the terminal.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/hostkit/SettingsStore.h"
#include "tools/hostkit/TerminalUi.h"
#include "tools/tarvo/Command.h"
#include "tools/tarvo/DriverAccess.h"
#if defined(_WIN32)
#  include "platform/Ui.h"
#else
#  include "tools/tui/TerminalFrontEnd.h"
#endif

namespace tarvo::program {
namespace {

using namespace tarvo::hostkit;

void PrintHelp(std::FILE* out) {
  std::fprintf(out,
               "usage: tarvo settings\n"
               "\n"
#if defined(_WIN32)
               "Opens the driver's settings dialog window on the settings kept in\n"
#else
               "Opens the driver's settings dialog in the terminal on the settings kept in\n"
#endif
               "the host folder (%s): paper, precision, and through\n"
               "\"Customized paper...\" the paper list itself. OK keeps the settings for later\n"
               "plots; Cancel or Escape leaves them as they were (paper list changes are\n"
               "saved when made).\n"
               "\n"
               "Keys: Tab and Shift-Tab move (into an edit with its text selected, so that\n"
               "typing replaces it), Up and Down choose or step, F4 opens a list, Space\n"
               "presses, Enter presses the focused push button or else the default button\n"
               "(the footer names it), Escape cancels.\n",
               DefaultSettingsPath().c_str());
}

// Stands in for the host application's main window, the dialog's owner.
unsigned char hostWindow;

}  // namespace

// The settings travel as bytes: the stored ones are loaded into the driver session, the dialog
// changes them inside the driver, and ReadSettings takes them back for StoreSettings. That last
// step is reached after OK in the terminal, or on Windows when the bytes differ. Leaving the
// dialog without a change is a success and returns kExitOk.
int RunSettings(const std::vector<std::string>& args) {
  if (WantsHelp(args)) {
    PrintHelp(stdout);
    return kExitOk;
  }
  if (!args.empty()) {
    std::fprintf(stderr,
                 "tarvo settings: unexpected argument '%s'\n(see 'tarvo settings --help')\n",
                 args[0].c_str());
    return kExitUsage;
  }
#if !defined(_WIN32)
  // RunModalDialog returns at once without a terminal, which would look like a cancelled dialog,
  // so this is tested first and before the driver is opened.
  if (!tui::TerminalFrontEnd::Available()) {
    std::fprintf(stderr,
                 "tarvo settings: the dialog needs a terminal on standard input and output\n");
    return kExitFailed;
  }
#endif

  DriverAccess driver;
  if (!OpenDriver("settings", driver)) return kExitFailed;
  DriverSession& session = *driver.session;
  const std::string path = DefaultSettingsPath();
  SettingsBytes defaults = session.DefaultSettings();
  if (defaults.empty()) {
    std::fprintf(stderr, "tarvo settings: the driver has no default settings\n");
    return kExitFailed;
  }
  std::string problem;
  SettingsBytes stored = LoadStoredSettings(path, defaults, problem);
  // A problem is only reported here; the run goes on as long as LoadStoredSettings returned some
  // bytes.
  if (!problem.empty()) std::fprintf(stderr, "tarvo settings: %s\n", problem.c_str());
  if (stored.empty()) return kExitFailed;  // unreadable: kept as it is
  if (!session.LoadSettings(stored)) {
    std::fprintf(stderr, "tarvo settings: the driver refused the settings of %s\n", path.c_str());
    return kExitFailed;
  }

#if defined(_WIN32)
  // The driver module shows its own dialog window there, owned by the
  // desktop as the program has no window of its own; OK is what changed the
  // settings.
  (void)hostWindow;
  session.driver().ShowProperties(platform::DesktopWindow());
  // Since stored is not empty, an empty answer from the driver differs from it and reaches the
  // error branch below.
  SettingsBytes current = session.ReadSettings();
  if (current == stored) {
    std::printf("settings unchanged\n");
    return kExitOk;
  }
#else
  // Declared outside the block so that it outlives the sink and can still be asked for the result.
  tui::TerminalFrontEnd frontEnd;
  {
    ScopedUiSink installed(frontEnd);
    session.driver().ShowProperties(&hostWindow);
  }
  // The front end records a result when its outermost dialog closes, so OK in a dialog nested in
  // this one does not count. If the terminal goes away before the dialog ends, 0 is recorded.
  if (frontEnd.LastDialogResult() != platform::kDialogOk) {
    std::printf("settings unchanged\n");
    return kExitOk;
  }
  SettingsBytes current = session.ReadSettings();
#endif
  std::string error;
  // Empty bytes end the test before StoreSettings runs, so error stays empty and the message names
  // the driver as the cause.
  if (current.empty() || !StoreSettings(path, current, error)) {
    std::fprintf(stderr, "tarvo settings: %s\n",
                 error.empty() ? "the driver did not hand out its settings" : error.c_str());
    return kExitFailed;
  }
  std::printf("settings stored in %s\n", path.c_str());
  return kExitOk;
}

}  // namespace tarvo::program
