// The Win32 front end of the framework's dialogs. The dialog logic keeps its
// state in control models (the DialogSurface); the real dialog is created
// from the module's template resource and mirrors those models. What the user
// does to a real control is handed to the surface exactly as a front end
// does, and afterwards every real control is brought back in line with its
// model. The models are the truth: an up-down control does not move by
// itself, an edit shows what its model holds.
#include "platform/win32/ModalDialog.h"

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/common/ResourceRegistry.h"

namespace tarvo::platform::win32 {
namespace {

class DialogWindow {
 public:
  explicit DialogWindow(DialogSurface& surface) : surface_(surface) {}

  DialogSurface& surface() { return surface_; }
  HWND window() const { return window_; }

  bool Attach(HWND window) {
    window_ = window;
    // Dialog controls are created in template order, each below the last.
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT))
      controls_.push_back(child);
    const auto& wanted = surface_.Template().controls;
    if (controls_.size() != wanted.size()) return false;
    for (size_t i = 0; i < wanted.size(); ++i) {
      int id = static_cast<short>(GetDlgCtrlID(controls_[i]));
      if (id != wanted[i].id) return false;
    }
    return true;
  }

  int IndexOf(HWND control) const {
    auto found = std::find(controls_.begin(), controls_.end(), control);
    return found == controls_.end() ? -1 : static_cast<int>(found - controls_.begin());
  }

  /// Every real control from its model.
  void Refresh() {
    syncing_ = true;
    const auto& source = surface_.Template().controls;
    for (size_t i = 0; i < source.size(); ++i) RefreshControl(static_cast<int>(i), source[i]);
    int focus = surface_.FocusIndex();
    if (focus != shownFocus_ && focus >= 0 && focus < static_cast<int>(controls_.size())) {
      SendMessageA(window_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(controls_[focus]), TRUE);
      int start = 0, end = 0;
      surface_.EditSelection(focus, start, end);
      if (source[focus].kind == ControlKind::kEdit)
        SendMessageA(controls_[focus], EM_SETSEL, start, end);
    }
    shownFocus_ = focus;
    syncing_ = false;
  }

  /// After the user's input: mirror the models and end with the dialog.
  void AfterInput() {
    if (surface_.IsEnded()) {
      EndDialog(window_, surface_.Result());
      return;
    }
    Refresh();
  }

  /// Texts typed into edits and editable combo boxes that the model has not
  /// seen yet (a combo box reports no change for a text set from outside):
  /// the model gets them as typed before anything else happens.
  void TakeTypedTexts() {
    const auto& source = surface_.Template().controls;
    for (size_t i = 0; i < source.size(); ++i) {
      if (source[i].kind != ControlKind::kEdit && source[i].kind != ControlKind::kDropDownCombo)
        continue;
      int index = static_cast<int>(i);
      std::string typed = WindowText(controls_[i]);
      if (typed != surface_.ControlText(index)) surface_.SetText(index, typed);
    }
  }

  bool Command(HWND control, int id, int code) {
    if (syncing_) return false;
    if (code == BN_CLICKED || code == CBN_SELCHANGE) TakeTypedTexts();
    int index = control != nullptr ? IndexOf(control) : -1;
    ControlKind kind = index >= 0 ? surface_.Template().controls[index].kind : ControlKind::kStatic;
    switch (code) {
      case BN_CLICKED:
        if (index >= 0 &&
            (kind == ControlKind::kPushButton || kind == ControlKind::kDefaultPushButton ||
             kind == ControlKind::kRadioButton)) {
          surface_.Click(index);
        } else if (id == IDOK) {
          surface_.PressDefault();  // Enter without a button of that id
        } else if (id == IDCANCEL) {
          surface_.PressCancel();  // Escape or the close box
        } else {
          return false;
        }
        break;
      case CBN_SELCHANGE:
        if (index < 0) return false;
        surface_.SelectItem(index, static_cast<int>(SendMessageA(control, CB_GETCURSEL, 0, 0)));
        break;
      case EN_CHANGE:
      case CBN_EDITCHANGE:
        if (index < 0) return false;
        surface_.SetText(index, WindowText(control));
        break;
      case EN_SETFOCUS:
      case CBN_SETFOCUS:
      case BN_SETFOCUS:
        if (index < 0) return false;
        surface_.SetFocus(index);
        shownFocus_ = surface_.FocusIndex();
        return true;  // nothing else changes
      default:
        return false;
    }
    AfterInput();
    return true;
  }

  /// UDN_DELTAPOS: one step for the model; the real control never moves on
  /// its own (the model's position is shown afterwards).
  void Spin(HWND control, int delta) {
    if (syncing_) return;
    int index = IndexOf(control);
    if (index < 0 || delta == 0) return;
    TakeTypedTexts();
    surface_.Spin(index, delta > 0 ? 1 : -1);
    AfterInput();
  }

 private:
  static std::string WindowText(HWND control) {
    int length = GetWindowTextLengthA(control);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    length = GetWindowTextA(control, text.data(), length + 1);
    text.resize(static_cast<size_t>(std::max(length, 0)));
    return text;
  }

  static void SetTextIfOther(HWND control, const std::string& text) {
    if (WindowText(control) != text) SetWindowTextA(control, text.c_str());
  }

  void RefreshControl(int index, const ControlTemplate& source) {
    HWND control = controls_[index];
    bool enabled = surface_.IsEnabled(index);
    if ((IsWindowEnabled(control) != FALSE) != enabled) EnableWindow(control, enabled);
    bool visible = surface_.IsVisible(index);
    bool shown = (GetWindowLongA(control, GWL_STYLE) & WS_VISIBLE) != 0;
    if (shown != visible) ShowWindow(control, visible ? SW_SHOWNA : SW_HIDE);

    switch (source.kind) {
      case ControlKind::kDropDownList:
      case ControlKind::kDropDownCombo:
        RefreshCombo(index, control, source.kind == ControlKind::kDropDownCombo);
        break;
      case ControlKind::kUpDown: {
        int lower = 0, upper = 0;
        surface_.UpDownRange(index, lower, upper);
        SendMessageA(control, UDM_SETRANGE32, lower, upper);
        SendMessageA(control, UDM_SETPOS32, 0, surface_.UpDownPosition(index));
        break;
      }
      case ControlKind::kRadioButton:
        SetTextIfOther(control, surface_.ControlText(index).empty() ? source.text
                                                                    : surface_.ControlText(index));
        SendMessageA(control, BM_SETCHECK, surface_.IsChecked(index) ? BST_CHECKED : BST_UNCHECKED,
                     0);
        break;
      case ControlKind::kEdit:
        SetTextIfOther(control, surface_.ControlText(index));
        break;
      default: {
        // Buttons, statics and group boxes: a model that was never given a
        // text shows the template's.
        std::string text = surface_.ControlText(index);
        SetTextIfOther(control, text.empty() ? source.text : text);
        break;
      }
    }
  }

  void RefreshCombo(int index, HWND control, bool editable) {
    int count = surface_.ItemCount(index);
    bool same = SendMessageA(control, CB_GETCOUNT, 0, 0) == count;
    for (int item = 0; same && item < count; ++item) {
      LRESULT length = SendMessageA(control, CB_GETLBTEXTLEN, item, 0);
      std::string text(static_cast<size_t>(std::max<LRESULT>(length, 0)) + 1, '\0');
      SendMessageA(control, CB_GETLBTEXT, item, reinterpret_cast<LPARAM>(text.data()));
      text.resize(static_cast<size_t>(std::max<LRESULT>(length, 0)));
      same = text == surface_.ItemText(index, item);
    }
    if (!same) {
      SendMessageA(control, CB_RESETCONTENT, 0, 0);
      // Inserted at their positions: a sorted box keeps the model's order.
      for (int item = 0; item < count; ++item)
        SendMessageA(control, CB_INSERTSTRING, item,
                     reinterpret_cast<LPARAM>(surface_.ItemText(index, item).c_str()));
    }
    int selection = surface_.Selection(index);
    if (SendMessageA(control, CB_GETCURSEL, 0, 0) != selection)
      SendMessageA(control, CB_SETCURSEL, selection, 0);
    if (editable) SetTextIfOther(control, surface_.ControlText(index));
  }

  DialogSurface& surface_;
  HWND window_ = nullptr;
  std::vector<HWND> controls_;
  bool syncing_ = false;
  int shownFocus_ = -2;
};

// The dialogs running on this thread, innermost last.
thread_local std::vector<DialogWindow*> running;

INT_PTR CALLBACK DialogProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* dialog = reinterpret_cast<DialogWindow*>(GetWindowLongPtrA(window, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG: {
      dialog = reinterpret_cast<DialogWindow*>(lParam);
      SetWindowLongPtrA(window, DWLP_USER, reinterpret_cast<LONG_PTR>(dialog));
      if (!dialog->Attach(window)) {
        // A resource that does not match the dialog's own template.
        EndDialog(window, -1);
        return FALSE;
      }
      dialog->Refresh();
      return FALSE;  // the focus is the model's
    }
    case WM_COMMAND:
      if (dialog == nullptr) return FALSE;
      return dialog->Command(reinterpret_cast<HWND>(lParam), LOWORD(wParam), HIWORD(wParam));
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lParam);
      if (dialog == nullptr || header->code != UDN_DELTAPOS) return FALSE;
      dialog->Spin(header->hwndFrom, reinterpret_cast<NMUPDOWN*>(lParam)->iDelta);
      SetWindowLongPtrA(window, DWLP_MSGRESULT, TRUE);  // the control stays put
      return TRUE;
    }
    case WM_CLOSE:
      // The close box is Escape: Cancel unless the dialog has disabled it.
      if (dialog != nullptr) dialog->Command(nullptr, IDCANCEL, BN_CLICKED);
      return TRUE;
    default:
      return FALSE;
  }
}

HMODULE ModuleOf(const DialogTemplate& dialog) {
  ModuleHandle module = ModuleOfTemplate(&dialog);
  return module != nullptr ? GetModuleHandleA(module->fileName) : nullptr;
}

}  // namespace

void RunDialogWindow(DialogSurface& surface) {
  const DialogTemplate& source = surface.Template();
  HMODULE module = ModuleOf(source);
  if (module == nullptr || FindResourceA(module, MAKEINTRESOURCEA(source.id),
                                         reinterpret_cast<LPCSTR>(RT_DIALOG)) == nullptr)
    return;

  INITCOMMONCONTROLSEX classes = {sizeof classes, ICC_UPDOWN_CLASS | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&classes);

  DialogWindow dialog(surface);
  running.push_back(&dialog);
  DialogBoxParamA(module, MAKEINTRESOURCEA(source.id), RealWindow(surface.Owner()), DialogProcedure,
                  reinterpret_cast<LPARAM>(&dialog));
  running.pop_back();
}

HWND RealWindow(WindowHandle handle) {
  if (handle == nullptr) return nullptr;
  for (DialogWindow* dialog : running)
    if (dialog->surface().Handle() == handle) return dialog->window();
  auto* window = static_cast<HWND>(handle);
  return IsWindow(window) ? window : nullptr;
}

}  // namespace tarvo::platform::win32
