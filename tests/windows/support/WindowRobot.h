#pragma once
// A second thread that plays the user of the modal windows the test's main
// thread shows: it waits for a window, reads its controls and sends it the
// messages a user's clicks and keys would. Clicks are posted, because a
// click may open another modal window before the handler returns.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace tarvo::windows_testing {

struct FoundWindow {
  const char* caption;
  HWND exclude;
  HWND found;
};

inline BOOL CALLBACK MatchDialog(HWND window, LPARAM parameter) {
  auto* search = reinterpret_cast<FoundWindow*>(parameter);
  char className[32] = {};
  GetClassNameA(window, className, sizeof className);
  if (std::string(className) != "#32770" || window == search->exclude) return TRUE;
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process != GetCurrentProcessId() || !IsWindowVisible(window)) return TRUE;
  char caption[256] = {};
  GetWindowTextA(window, caption, sizeof caption);
  if (search->caption != nullptr && std::string(caption) != search->caption) return TRUE;
  search->found = window;
  return FALSE;
}

/// The visible dialog window of this process with that caption (any caption
/// for null), waiting up to ten seconds; null when none appears.
inline HWND WaitForDialog(const char* caption, HWND exclude = nullptr) {
  for (int waited = 0; waited < 10000; waited += 10) {
    FoundWindow search{caption, exclude, nullptr};
    EnumWindows(MatchDialog, reinterpret_cast<LPARAM>(&search));
    if (search.found != nullptr) return search.found;
    Sleep(10);
  }
  return nullptr;
}

/// Waits until the window is gone; false after ten seconds.
inline bool WaitUntilClosed(HWND window) {
  for (int waited = 0; waited < 10000; waited += 10) {
    if (!IsWindow(window)) return true;
    Sleep(10);
  }
  return false;
}

/// Polls the condition for up to ten seconds: what a handler does after a
/// nested window closed happens on the other thread a moment later.
template <class Condition>
bool Eventually(Condition condition) {
  for (int waited = 0; waited < 10000; waited += 10) {
    if (condition()) return true;
    Sleep(10);
  }
  return condition();
}

inline std::string Text(HWND window) {
  char text[1024] = {};
  GetWindowTextA(window, text, sizeof text);
  return text;
}
inline std::string ItemText(HWND dialog, int id) { return Text(GetDlgItem(dialog, id)); }

inline std::vector<std::string> ComboItems(HWND dialog, int id) {
  HWND combo = GetDlgItem(dialog, id);
  std::vector<std::string> items;
  int count = static_cast<int>(SendMessageA(combo, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    char text[256] = {};
    SendMessageA(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
    items.emplace_back(text);
  }
  return items;
}

inline int ComboSelection(HWND dialog, int id) {
  return static_cast<int>(SendMessageA(GetDlgItem(dialog, id), CB_GETCURSEL, 0, 0));
}

/// Picks an item as a click in the list does: the selection, then the notice.
inline void SelectItem(HWND dialog, int id, int item) {
  HWND combo = GetDlgItem(dialog, id);
  SendMessageA(combo, CB_SETCURSEL, item, 0);
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
}

inline void Type(HWND dialog, int id, const std::string& text) {
  SendMessageA(GetDlgItem(dialog, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

inline void Click(HWND dialog, int id) { PostMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

/// The arrow key on an up-down control's buddy edit.
inline void ArrowKey(HWND dialog, int editId, bool up) {
  HWND edit = GetDlgItem(dialog, editId);
  WPARAM key = up ? VK_UP : VK_DOWN;
  SendMessageA(edit, WM_KEYDOWN, key, 1);
  SendMessageA(edit, WM_KEYUP, key, 0xC0000001);
}

inline bool Enabled(HWND dialog, int id) {
  return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE;
}
inline bool Visible(HWND dialog, int id) {
  return (GetWindowLongA(GetDlgItem(dialog, id), GWL_STYLE) & WS_VISIBLE) != 0;
}

/// A message box's text (its static has the id 0xFFFF).
inline std::string MessageText(HWND box) { return ItemText(box, 0xFFFF); }

/// Runs the script on a thread of its own while the test's thread shows the
/// windows; joins at the end of the scope. Whatever the script leaves open
/// is cancelled, so that a failed expectation cannot hang the test.
class WindowRobot {
 public:
  explicit WindowRobot(std::function<void()> script)
      : thread_([script = std::move(script)] {
          script();
          CloseRemaining();
        }) {}
  ~WindowRobot() { thread_.join(); }
  WindowRobot(const WindowRobot&) = delete;
  WindowRobot& operator=(const WindowRobot&) = delete;

 private:
  static HWND AnyDialog() {
    FoundWindow search{nullptr, nullptr, nullptr};
    EnumWindows(MatchDialog, reinterpret_cast<LPARAM>(&search));
    return search.found;
  }
  static void CloseRemaining() {
    // A window that the script closed last may take a moment to go.
    for (int waited = 0; waited < 2000 && AnyDialog() != nullptr; waited += 10) Sleep(10);
    for (HWND left = AnyDialog(); left != nullptr; left = AnyDialog()) {
      ADD_FAILURE() << "a window was left open: " << Text(left);
      PostMessageA(left, WM_COMMAND, IDCANCEL, 0);
      if (!WaitUntilClosed(left)) PostMessageA(left, WM_COMMAND, IDOK, 0);
      WaitUntilClosed(left);
    }
  }

  std::thread thread_;
};

}  // namespace tarvo::windows_testing
