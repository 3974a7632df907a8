#pragma once
// The headless front end: a UI sink that shows nothing and runs scripts
// instead of a user. Each modal dialog takes the next queued script, which
// clicks, selects, types and spins through the dialog's surface and reads
// every control back; a dialog without a script ends as cancelled. Message
// boxes are logged and answered with OK; save dialogs get a queued answer.
// Tests install one for their duration.
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/DialogSurface.h"
#include "platform/Ui.h"

namespace tarvo::framework {

/// Id-based access to a running dialog, for scripts.
class HeadlessDialog {
 public:
  explicit HeadlessDialog(platform::DialogSurface& surface) : surface_(surface) {}

  platform::DialogSurface& surface() { return surface_; }
  int TemplateId() const { return surface_.Template().id; }

  void Click(int id) { surface_.Click(Index(id)); }
  void Select(int id, int item) { surface_.SelectItem(Index(id), item); }
  /// Selects the item with that text; false if there is none.
  bool SelectText(int id, const std::string& text);
  void Type(int id, const std::string& text) { surface_.SetText(Index(id), text); }
  void Spin(int id, int delta) { surface_.Spin(Index(id), delta); }
  void Focus(int id) { surface_.SetFocus(Index(id)); }
  void Enter() { surface_.PressDefault(); }
  void Escape() { surface_.PressCancel(); }

  std::string Text(int id) const { return surface_.ControlText(Index(id)); }
  bool Enabled(int id) const { return surface_.IsEnabled(Index(id)); }
  bool Visible(int id) const { return surface_.IsVisible(Index(id)); }
  bool Checked(int id) const { return surface_.IsChecked(Index(id)); }
  int Selection(int id) const { return surface_.Selection(Index(id)); }
  std::vector<std::string> Items(int id) const;
  int Position(int id) const { return surface_.UpDownPosition(Index(id)); }
  std::pair<int, int> Range(int id) const;
  std::pair<int, int> EditSelection(int id) const;
  /// Id of the control with the focus (kNoControlId for a static or none).
  int FocusId() const;
  bool Ended() const { return surface_.IsEnded(); }
  int Result() const { return surface_.Result(); }

 private:
  int Index(int id) const { return surface_.IndexOf(id); }
  platform::DialogSurface& surface_;
};

class HeadlessFrontEnd final : public platform::UiSink {
 public:
  using Script = std::function<void(HeadlessDialog&)>;
  struct Message {
    WindowHandle owner;
    std::string text;
    std::string caption;
  };

  /// Installs itself as the UI sink; the destructor puts the previous back.
  HeadlessFrontEnd();
  ~HeadlessFrontEnd() override;
  HeadlessFrontEnd(const HeadlessFrontEnd&) = delete;
  HeadlessFrontEnd& operator=(const HeadlessFrontEnd&) = delete;

  /// The script of the next modal dialog (nested dialogs take later ones).
  void ExpectDialog(Script script);
  /// The answer of the next save dialog; nullopt cancels it.
  void AnswerSave(std::optional<std::string> path);

  const std::vector<Message>& Messages() const { return messages_; }
  std::vector<std::string> MessageTexts() const;
  void ClearMessages() { messages_.clear(); }
  /// Template ids of the dialogs shown, in order.
  const std::vector<int>& DialogsShown() const { return dialogsShown_; }
  size_t PendingScripts() const { return scripts_.size(); }

  int MessageBox(WindowHandle owner, const std::string& text, const std::string& caption) override;
  bool SaveFileName(const platform::SaveFileRequest& request, std::string& path) override;
  void RunModalDialog(platform::DialogSurface& dialog) override;

 private:
  platform::UiSink* previous_;
  std::deque<Script> scripts_;
  std::deque<std::optional<std::string>> saveAnswers_;
  std::vector<Message> messages_;
  std::vector<int> dialogsShown_;
};

}  // namespace tarvo::framework
