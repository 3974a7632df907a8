#pragma once
// What a front end sees of a running modal dialog. The dialog logic lives in
// the driver module; the front end that the host program chose (terminal,
// headless test script, Win32) lives elsewhere and reaches the dialog only
// through this interface, handed over by the UI sink's RunModalDialog.
//
// Controls are addressed by their index in the template (statics have no
// usable id). Every input operation behaves like the user doing it: it is
// ignored for a hidden or disabled control, and it sends the notification the
// dialog would get from a real control.
//
// Front ends so far: the headless one of the tests (framework/HeadlessFrontEnd)
// and the terminal one of the host program (tools/tui). A native window front
// end is one more UI sink: its RunModalDialog creates a real dialog from
// Template() (or from the module's own dialog resource of the same id), owned
// by Owner(); shows every control's state read from here; forwards each user
// action as the input operation of the same name (clicks, selection changes,
// edit changes, up-down steps, Enter, Escape); refreshes the controls after
// each one, since a handler may change any of them; and closes when IsEnded().
#include <string>

#include "host/Types.h"
#include "platform/Resources.h"

namespace tarvo::platform {

/// Dialog results (IDOK, IDCANCEL).
inline constexpr int kDialogOk = 1;
inline constexpr int kDialogCancel = 2;

class DialogSurface {
 public:
  // --- Reading back ---
  virtual const DialogTemplate& Template() const = 0;
  /// The dialog's own window: the owner of the message boxes it shows.
  virtual WindowHandle Handle() const = 0;
  virtual WindowHandle Owner() const = 0;
  /// The control's text; for a combo box the edit field or the selected item.
  virtual std::string ControlText(int index) const = 0;
  virtual bool IsEnabled(int index) const = 0;
  virtual bool IsVisible(int index) const = 0;
  /// Radio buttons: whether checked.
  virtual bool IsChecked(int index) const = 0;
  /// Combo boxes: items and the selected one (-1 for none).
  virtual int ItemCount(int index) const = 0;
  virtual std::string ItemText(int index, int item) const = 0;
  virtual int Selection(int index) const = 0;
  /// Up-down controls: position and range.
  virtual int UpDownPosition(int index) const = 0;
  virtual void UpDownRange(int index, int& lower, int& upper) const = 0;
  /// Edits and editable combo boxes: the selected characters [start, end).
  virtual void EditSelection(int index, int& start, int& end) const = 0;
  /// The control with the focus, -1 for none.
  virtual int FocusIndex() const = 0;
  virtual bool IsEnded() const = 0;
  virtual int Result() const = 0;

  // --- Input ---
  virtual void SetFocus(int index) = 0;
  /// Replaces the text of an edit or of a combo box's edit field.
  virtual void SetText(int index, const std::string& text) = 0;
  virtual void SetEditSelection(int index, int start, int end) = 0;
  /// Picks a combo box item, as clicking it in the list does.
  virtual void SelectItem(int index, int item) = 0;
  /// Push button or radio button.
  virtual void Click(int index) = 0;
  /// One step of an up-down control: +1 up, -1 down.
  virtual void Spin(int index, int delta) = 0;
  /// The Enter key outside a push button: the dialog's default button.
  virtual void PressDefault() = 0;
  /// The Escape key: Cancel, unless the Cancel button is disabled.
  virtual void PressCancel() = 0;

  /// Index of the first control with that id, -1 if none.
  int IndexOf(int id) const {
    const auto& controls = Template().controls;
    for (size_t i = 0; i < controls.size(); ++i)
      if (controls[i].id == id) return static_cast<int>(i);
    return -1;
  }

 protected:
  ~DialogSurface() = default;
};

}  // namespace tarvo::platform
