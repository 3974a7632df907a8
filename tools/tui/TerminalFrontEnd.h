#pragma once
// The terminal front end: a UI sink that draws each modal dialog from its
// template with ncurses (controls placed by their rectangles, the focus
// visible) and turns keys into the user's actions: Tab and Shift-Tab move the
// focus (into an edit or an editable combo box with its whole text selected,
// so that typing replaces it), the arrows choose list items, step up-downs
// and move the caret, F4 (or Space on a list) opens a combo box's list,
// typing edits, Space presses, Enter presses the focused push button or else
// the default button (the footer names which), Escape cancels. Message boxes
// and the save dialog are overlays. A dialog taller than the screen gives up
// its empty rows.
//
// The screen opens with the first dialog or message and closes when the last
// one is done, so the program's ordinary output before and after is
// untouched.
#include <string>
#include <vector>

#include "platform/Ui.h"

namespace tarvo::tui {

class TerminalFrontEnd final : public platform::UiSink {
 public:
  TerminalFrontEnd();
  ~TerminalFrontEnd() override;
  TerminalFrontEnd(const TerminalFrontEnd&) = delete;
  TerminalFrontEnd& operator=(const TerminalFrontEnd&) = delete;

  /// True when standard input and output are terminals.
  static bool Available();

  int MessageBox(WindowHandle owner, const std::string& text, const std::string& caption) override;
  bool SaveFileName(const platform::SaveFileRequest& request, std::string& path) override;
  void RunModalDialog(platform::DialogSurface& dialog) override;

  /// How the last outermost dialog ended (0 before any).
  int LastDialogResult() const { return lastResult_; }

 private:
  void Open();
  void CloseIfIdle();
  void Redraw();
  /// The focused control's key table takes the key, after the keys that
  /// every dialog shares; Enter that no control takes presses the default.
  void HandleKey(platform::DialogSurface& dialog, int key);
  /// Tab and Shift-Tab.
  void MoveFocus(platform::DialogSurface& dialog, int focus, int step);
  /// The open list of a combo box: arrows move, Enter picks, Escape closes.
  void DropDown(platform::DialogSurface& dialog, int index);
  /// Shows an overlay with a line of text and an edit field (for the save
  /// dialog) or only a text; true when confirmed.
  bool RunOverlay(const std::string& title, const std::string& text, std::string* field);

  std::vector<platform::DialogSurface*> dialogs_;
  int overlays_ = 0;
  std::string overlayHelp_;  // the footer while an overlay is up
  // The editable combo box whose whole text is selected (the dialog keeps no
  // selection for combo boxes), or none.
  const platform::DialogSurface* selectedDialog_ = nullptr;
  int selectedCombo_ = -1;
  bool open_ = false;
  int lastResult_ = 0;
};

}  // namespace tarvo::tui
