// Shows the driver's two dialogs for screenshots, one after the other, as a
// host shows them through slot 2. For each it prints "NAME X Y WIDTH HEIGHT"
// (the screen rectangle of its client area) and waits for a line on standard input
// before it goes on; scripts/windows-dialog-screenshots.sh takes the picture
// in between.
#include <windows.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <thread>

#include "tests/windows/support/RawHost.h"
#include "tests/windows/support/WindowRobot.h"

using namespace tarvo;
using namespace tarvo::windows_testing;

namespace {

bool Announce(const char* name, HWND window) {
  if (window == nullptr) {
    std::fprintf(stderr, "dialog-shots: the %s dialog did not appear\n", name);
    return false;
  }
  Sleep(300);  // let it paint
  // The client area: without a window manager there is no frame to show.
  RECT rect = {};
  GetClientRect(window, &rect);
  POINT origin = {0, 0};
  ClientToScreen(window, &origin);
  std::printf("%s %ld %ld %ld %ld\n", name, origin.x, origin.y, rect.right, rect.bottom);
  std::fflush(stdout);
  std::string line;
  std::getline(std::cin, line);  // the picture is taken
  return true;
}

}  // namespace

int main() {
  LoadedDriverModule module;
  void* driver = module.Loaded() ? module.Create() : nullptr;
  if (driver == nullptr) {
    std::fprintf(stderr, "dialog-shots: cannot load Tarvo.hdi beside this program\n");
    return 1;
  }
  bool shown = false;
  std::thread user([&] {
    HWND settings = WaitForDialog("KOLT Tarvo Driver");
    if (Announce("settings", settings)) {
      PostMessageA(GetDlgItem(settings, 3011), BM_CLICK, 0, 0);
      HWND custom = WaitForDialog("Customized paper");
      shown = Announce("custom", custom);
      if (custom != nullptr) {
        PostMessageA(custom, WM_COMMAND, IDCANCEL, 0);
        WaitUntilClosed(custom);
      }
    }
    if (settings != nullptr) PostMessageA(settings, WM_COMMAND, IDCANCEL, 0);
  });
  CallSlot<int32_t, HWND>(driver, 2, GetDesktopWindow());
  user.join();
  return shown ? 0 : 1;
}
