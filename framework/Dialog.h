#pragma once
// The dialog base: a modal dialog built from a template of the current
// module state's resource module, with data exchange, a small message map and
// the front-end side (platform::DialogSurface) through which the UI sink's
// front end shows it and feeds it the user's input.
//
// DoModal finds the template, creates the control models, runs OnInitDialog
// and hands the dialog to platform::RunModalDialog; whatever front end the
// host program installed then drives it until a handler calls EndDialog. A
// front end that returns earlier ends it as cancelled.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/Controls.h"
#include "framework/DataExchange.h"
#include "framework/Window.h"
#include "platform/DialogSurface.h"

namespace tarvo::framework {

/// Notifications a control sends with a command.
enum class Notification {
  kClicked,     // BN_CLICKED
  kSelChange,   // CBN_SELCHANGE
  kEditChange,  // CBN_EDITCHANGE, EN_CHANGE
};

inline constexpr int kIdOk = platform::kDialogOk;
inline constexpr int kIdCancel = platform::kDialogCancel;

class Dialog : public Window, public platform::DialogSurface {
 public:
  Dialog(int templateId, Window* parent);
  ~Dialog() override;

  /// Runs the dialog; its result (kIdOk, kIdCancel, ...), or -1 when the
  /// template cannot be found.
  int DoModal();
  void EndDialog(int result);
  /// Members to controls (false) or controls to members (true); false when a
  /// control could not be read.
  bool UpdateData(bool saveAndValidate = true);

  /// The control of that id while the dialog runs, else null.
  Control* GetDlgItem(int id);
  template <typename T>
  T* Item(int id) {
    return dynamic_cast<T*>(GetDlgItem(id));
  }
  void SetDlgItemText(int id, const std::string& text);
  std::string GetDlgItemText(int id);
  /// Moves the focus to the control and selects the whole text of an edit.
  void GotoDlgCtrl(Control& control);
  /// A plain message box with an OK button, owned by this dialog.
  int MessageBox(const std::string& text);
  Window* Parent() const { return parent_; }

  // platform::DialogSurface
  const platform::DialogTemplate& Template() const override;
  WindowHandle Handle() const override { return Window::Handle(); }
  WindowHandle Owner() const override;
  std::string ControlText(int index) const override;
  bool IsEnabled(int index) const override;
  bool IsVisible(int index) const override;
  bool IsChecked(int index) const override;
  int ItemCount(int index) const override;
  std::string ItemText(int index, int item) const override;
  int Selection(int index) const override;
  int UpDownPosition(int index) const override;
  void UpDownRange(int index, int& lower, int& upper) const override;
  void EditSelection(int index, int& start, int& end) const override;
  int FocusIndex() const override { return focus_; }
  bool IsEnded() const override { return ended_; }
  int Result() const override { return result_; }
  void SetFocus(int index) override;
  void SetText(int index, const std::string& text) override;
  void SetEditSelection(int index, int start, int end) override;
  void SelectItem(int index, int item) override;
  void Click(int index) override;
  void Spin(int index, int delta) override;
  void PressDefault() override;
  void PressCancel() override;

 protected:
  /// Shows the members in the controls; true lets the framework give the
  /// focus to the first control that takes it.
  virtual bool OnInitDialog();
  virtual void DoDataExchange(DataExchange& dx);
  /// Reads the controls and ends with kIdOk when that succeeds.
  virtual void OnOK();
  virtual void OnCancel();

  /// Message map entries, registered by the derived dialog's constructor.
  void OnCommand(int id, Notification code, std::function<void()> handler);
  /// Up-down steps: the handler sees the step (+1, -1) and returns whether the
  /// control may move (UDN_DELTAPOS).
  void OnUpDownDelta(int id, std::function<bool(int delta)> handler);

 private:
  Control* ControlAt(int index) const;
  /// The control exists, is visible and enabled: the user can reach it.
  Control* Reachable(int index) const;
  void Command(int id, Notification code);
  void CheckRadioInGroup(int index);

  int templateId_;
  Window* parent_;
  const platform::DialogTemplate* template_ = nullptr;
  std::vector<std::unique_ptr<Control>> controls_;
  std::map<std::pair<int, Notification>, std::function<void()>> commands_;
  std::map<int, std::function<bool(int)>> upDownHandlers_;
  int focus_ = -1;
  bool running_ = false;
  bool ended_ = false;
  int result_ = 0;
};

/// Caption of the message boxes dialogs show.
inline constexpr const char* kMessageBoxCaption = "Tarvo";

}  // namespace tarvo::framework
