/*
 * Runs a modal dialog on control models built from a resource template. DoModal creates the
 * controls, lets OnInitDialog fill them, and hands this object to the platform's loop as a
 * surface. User actions come back through methods such as Click, SetText and Spin, which check
 * that the control can be reached, change its state, and in most cases pass a notification to
 * Command. Two numberings are in use: surface methods take a position in controls_, while handlers
 * and the GetDlgItem family take template ids.
 */
#include "framework/Dialog.h"

#include "framework/ModuleState.h"
#include "platform/Ui.h"

namespace tarvo::framework {

using platform::ControlKind;

namespace {

// Kinds without a case of their own, such as push and radio buttons, share the Button model.
std::unique_ptr<Control> MakeControl(const platform::ControlTemplate& source) {
  switch (source.kind) {
    case ControlKind::kEdit:
      return std::make_unique<Edit>(source);
    case ControlKind::kDropDownList:
    case ControlKind::kDropDownCombo:
      return std::make_unique<ComboBox>(source);
    case ControlKind::kUpDown:
      return std::make_unique<UpDown>(source);
    default:
      return std::make_unique<Button>(source);
  }
}

bool IsPushButton(ControlKind kind) {
  return kind == ControlKind::kPushButton || kind == ControlKind::kDefaultPushButton;
}

// Gives Template() something valid to refer to while no dialog is running.
const platform::DialogTemplate kNoTemplate = {0, "", "", 0, 0, 0, {}};

}  // namespace

Dialog::Dialog(int templateId, Window* parent) : templateId_(templateId), parent_(parent) {}

Dialog::~Dialog() = default;

int Dialog::DoModal() {
  // The template is looked up in the current module state, so a caller whose resources are in
  // another module must switch that state before DoModal.
  const platform::DialogTemplate* source = platform::FindDialogTemplate(
      platform::FindModule(CurrentModuleState().resourceModule), templateId_);
  // A second DoModal on a running dialog also returns -1, before it touches the controls in use.
  if (source == nullptr || running_) return -1;

  template_ = source;
  // Controls are built anew for each run; only what the exchange stored in members lasts from one
  // run to the next.
  controls_.clear();
  for (const platform::ControlTemplate& control : source->controls)
    controls_.push_back(MakeControl(control));
  focus_ = -1;
  ended_ = false;
  result_ = 0;
  // Must be set before OnInitDialog, because UpdateData refuses to work on a dialog that is not
  // running.
  running_ = true;
  Attach(static_cast<platform::DialogSurface*>(this));

  // Runs on return and when an exception leaves DoModal, so the object can be run again. Pointers
  // to controls obtained during the run dangle from here on.
  struct Cleanup {
    Dialog& dialog;
    ~Cleanup() {
      dialog.running_ = false;
      dialog.controls_.clear();
      dialog.template_ = nullptr;
      dialog.focus_ = -1;
      dialog.Attach(nullptr);
    }
  } cleanup{*this};

  // A true result asks for the default focus, the first reachable control that takes it. An
  // override that has already placed the focus keeps its choice.
  if (OnInitDialog() && focus_ < 0) {
    for (int i = 0; i < static_cast<int>(controls_.size()); ++i) {
      if (platform::TakesFocus(controls_[i]->Kind()) && Reachable(i) != nullptr) {
        SetFocus(i);
        break;
      }
    }
  }
  // OnInitDialog may already have ended the dialog; the loop is then never entered.
  if (!ended_) platform::RunModalDialog(*this);
  // A loop that returns without a decision counts as cancel.
  if (!ended_) EndDialog(kIdCancel);
  return result_;
}

// Only records the result. The controls stay until DoModal returns, so a handler may still use
// them after this call.
void Dialog::EndDialog(int result) {
  ended_ = true;
  result_ = result;
}

// False means either that the dialog is not running or that a control's text was refused.
bool Dialog::UpdateData(bool saveAndValidate) {
  if (!running_) return false;
  DataExchange dx(*this, saveAndValidate);
  DoDataExchange(dx);
  return !dx.Failed();
}

bool Dialog::OnInitDialog() {
  UpdateData(false);
  return true;
}

void Dialog::DoDataExchange(DataExchange&) {}

void Dialog::OnOK() {
  // A refused control keeps the dialog open; the exchange has already told the user.
  if (!UpdateData(true)) return;
  EndDialog(kIdOk);
}

void Dialog::OnCancel() { EndDialog(kIdCancel); }

void Dialog::OnCommand(int id, Notification code, std::function<void()> handler) {
  // Registering the same id and code again replaces the earlier handler.
  commands_[{id, code}] = std::move(handler);
}

void Dialog::OnUpDownDelta(int id, std::function<bool(int)> handler) {
  upDownHandlers_[id] = std::move(handler);
}

Control* Dialog::GetDlgItem(int id) {
  // This id never finds a control, even if the template gives it to one. For other ids that occur
  // twice the first control wins.
  if (id == platform::kNoControlId) return nullptr;
  for (auto& control : controls_)
    if (control->Id() == id) return control.get();
  return nullptr;
}

void Dialog::SetDlgItemText(int id, const std::string& text) {
  if (Control* control = GetDlgItem(id)) control->SetText(text);
}

std::string Dialog::GetDlgItemText(int id) {
  Control* control = GetDlgItem(id);
  return control != nullptr ? control->Text() : std::string();
}

// Unlike SetFocus, this does not ask whether the control is visible and enabled. An edit gets its
// whole text selected, so typing replaces it.
void Dialog::GotoDlgCtrl(Control& control) {
  for (int i = 0; i < static_cast<int>(controls_.size()); ++i) {
    if (controls_[i].get() != &control) continue;
    focus_ = i;
    if (auto* edit = dynamic_cast<Edit*>(&control)) edit->SetSel(0, -1);
    return;
  }
}

int Dialog::MessageBox(const std::string& text) {
  return platform::ShowMessageBox(Handle(), text, kMessageBoxCaption);
}

// --- platform::DialogSurface ---

const platform::DialogTemplate& Dialog::Template() const {
  return template_ != nullptr ? *template_ : kNoTemplate;
}

WindowHandle Dialog::Owner() const { return parent_ != nullptr ? parent_->Handle() : nullptr; }

Control* Dialog::ControlAt(int index) const {
  if (index < 0 || index >= static_cast<int>(controls_.size())) return nullptr;
  return controls_[index].get();
}

// The gate for user actions: a hidden or disabled control is treated as if it were not there.
Control* Dialog::Reachable(int index) const {
  Control* control = ControlAt(index);
  if (control == nullptr || !control->IsVisible() || !control->IsEnabled()) return nullptr;
  return control;
}

std::string Dialog::ControlText(int index) const {
  Control* control = ControlAt(index);
  return control != nullptr ? control->Text() : std::string();
}

bool Dialog::IsEnabled(int index) const {
  Control* control = ControlAt(index);
  return control != nullptr && control->IsEnabled();
}

bool Dialog::IsVisible(int index) const {
  Control* control = ControlAt(index);
  return control != nullptr && control->IsVisible();
}

bool Dialog::IsChecked(int index) const {
  // The cast yields null both for a bad index and for a control of another kind, so one test
  // covers the two; the queries below work the same way.
  auto* button = dynamic_cast<Button*>(ControlAt(index));
  return button != nullptr && button->GetCheck();
}

int Dialog::ItemCount(int index) const {
  auto* combo = dynamic_cast<ComboBox*>(ControlAt(index));
  return combo != nullptr ? combo->GetCount() : 0;
}

std::string Dialog::ItemText(int index, int item) const {
  auto* combo = dynamic_cast<ComboBox*>(ControlAt(index));
  return combo != nullptr ? combo->GetLBText(item) : std::string();
}

int Dialog::Selection(int index) const {
  auto* combo = dynamic_cast<ComboBox*>(ControlAt(index));
  return combo != nullptr ? combo->GetCurSel() : -1;
}

int Dialog::UpDownPosition(int index) const {
  auto* upDown = dynamic_cast<UpDown*>(ControlAt(index));
  return upDown != nullptr ? upDown->GetPos32() : 0;
}

void Dialog::UpDownRange(int index, int& lower, int& upper) const {
  lower = upper = 0;
  if (auto* upDown = dynamic_cast<UpDown*>(ControlAt(index))) upDown->GetRange32(lower, upper);
}

void Dialog::EditSelection(int index, int& start, int& end) const {
  start = end = 0;
  if (auto* edit = dynamic_cast<Edit*>(ControlAt(index))) edit->GetSel(start, end);
}

void Dialog::SetFocus(int index) {
  if (ended_ || Reachable(index) == nullptr) return;
  focus_ = index;
}

void Dialog::SetText(int index, const std::string& text) {
  if (ended_) return;
  Control* control = Reachable(index);
  if (control == nullptr) return;
  if (control->Kind() == ControlKind::kEdit) {
    // One character that is not a digit refuses the whole new text, while an empty text is
    // accepted.
    if (control->HasStyle(platform::kStyleDigitsOnly) &&
        text.find_first_not_of("0123456789") != std::string::npos)
      return;  // the control refuses the keystrokes
    control->SetText(text);
    // Puts the caret behind the last character with nothing selected.
    static_cast<Edit*>(control)->SetSel(static_cast<int>(text.size()), -1);
  } else if (auto* combo = dynamic_cast<ComboBox*>(control); combo && combo->IsEditable()) {
    combo->SetText(text);
  } else {
    return;
  }
  // Sent after the text is stored, so a handler reads the new one. SetDlgItemText sends nothing,
  // so handlers can use it without calling themselves again.
  Command(control->Id(), Notification::kEditChange);
}

void Dialog::SetEditSelection(int index, int start, int end) {
  if (auto* edit = dynamic_cast<Edit*>(Reachable(index))) edit->SetSel(start, end);
}

void Dialog::SelectItem(int index, int item) {
  if (ended_) return;
  auto* combo = dynamic_cast<ComboBox*>(Reachable(index));
  // A bad item is ignored here because SetCurSel would drop the current selection.
  if (combo == nullptr || item < 0 || item >= combo->GetCount()) return;
  combo->SetCurSel(item);
  Command(combo->Id(), Notification::kSelChange);
}

void Dialog::Click(int index) {
  if (ended_) return;
  Control* control = Reachable(index);
  if (control == nullptr) return;
  // The check marks move before the command goes out, so a click handler already sees the new
  // choice. Controls that are neither radio nor push buttons ignore clicks.
  if (control->Kind() == ControlKind::kRadioButton)
    CheckRadioInGroup(index);
  else if (!IsPushButton(control->Kind()))
    return;
  Command(control->Id(), Notification::kClicked);
}

void Dialog::Spin(int index, int delta) {
  if (ended_) return;
  auto* upDown = dynamic_cast<UpDown*>(Reachable(index));
  if (upDown == nullptr) return;
  bool mayMove = true;
  auto handler = upDownHandlers_.find(upDown->Id());
  // The handler runs before the move, sees the old position and can veto the step by returning
  // false.
  if (handler != upDownHandlers_.end()) mayMove = handler->second(delta);
  // The handler may have ended the dialog; its controls are still there.
  if (mayMove) upDown->Step(delta);
}

void Dialog::PressDefault() {
  if (ended_) return;
  int id = kIdOk;
  // The last default button wins; without one, OK is assumed.
  for (auto& control : controls_)
    if (control->Kind() == ControlKind::kDefaultPushButton) id = control->Id();
  Control* button = GetDlgItem(id);
  // A button that exists must be usable, but a dialog with no such button still gets the command.
  if (button != nullptr && (!button->IsEnabled() || !button->IsVisible())) return;
  Command(id, Notification::kClicked);
}

void Dialog::PressCancel() {
  if (ended_) return;
  Control* button = GetDlgItem(kIdCancel);
  // Only a disabled button blocks cancelling; a hidden or absent one does not.
  if (button != nullptr && !button->IsEnabled()) return;
  Command(kIdCancel, Notification::kClicked);
}

// A registered handler replaces the built-in reaction: one set for a click on OK must call OnOK or
// EndDialog itself, or the dialog stays open.
void Dialog::Command(int id, Notification code) {
  auto handler = commands_.find({id, code});
  if (handler != commands_.end()) {
    handler->second();
    return;
  }
  if (code != Notification::kClicked) return;
  if (id == kIdOk) OnOK();
  if (id == kIdCancel) OnCancel();
}

void Dialog::CheckRadioInGroup(int index) {
  // The group: the run of radio buttons around this one, starting at the one
  // that carries the group style.
  int first = index;
  // With radio buttons at 3 to 6 and the group style on 3 and 5, a click on 6 walks back to 5 and
  // stops there. The loop below then clears 5 and checks 6, leaving 3 and 4 alone.
  while (first > 0 && !controls_[first]->HasStyle(platform::kStyleGroup) &&
         controls_[first - 1]->Kind() == ControlKind::kRadioButton)
    --first;
  for (int i = first; i < static_cast<int>(controls_.size()); ++i) {
    if (controls_[i]->Kind() != ControlKind::kRadioButton) break;
    if (i > first && controls_[i]->HasStyle(platform::kStyleGroup)) break;
    static_cast<Button*>(controls_[i].get())->SetCheck(i == index);
  }
}

}  // namespace tarvo::framework
