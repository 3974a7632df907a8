/*
 * Plays queued scripts against a dialog's surface in place of a user. RunModalDialog takes the
 * next script and runs it to its end before returning, through a HeadlessDialog that turns control
 * ids into indexes. Save answers wait in a queue of their own, while messages and template ids are
 * logged for later reading.
 */
#include "framework/HeadlessFrontEnd.h"

#include <utility>

namespace tarvo::framework {

bool HeadlessDialog::SelectText(int id, const std::string& text) {
  int index = Index(id);
  for (int item = 0; item < surface_.ItemCount(index); ++item) {
    // Only an exact match counts, and the first of several equal texts wins; without a match the
    // selection stays as it was.
    if (surface_.ItemText(index, item) == text) {
      surface_.SelectItem(index, item);
      return true;
    }
  }
  return false;
}

std::vector<std::string> HeadlessDialog::Items(int id) const {
  int index = Index(id);
  std::vector<std::string> items;
  for (int item = 0; item < surface_.ItemCount(index); ++item)
    items.push_back(surface_.ItemText(index, item));
  return items;
}

std::pair<int, int> HeadlessDialog::Range(int id) const {
  int lower = 0, upper = 0;
  surface_.UpDownRange(Index(id), lower, upper);
  return {lower, upper};
}

std::pair<int, int> HeadlessDialog::EditSelection(int id) const {
  int start = 0, end = 0;
  surface_.EditSelection(Index(id), start, end);
  return {start, end};
}

int HeadlessDialog::FocusId() const {
  int focus = surface_.FocusIndex();
  const auto& controls = surface_.Template().controls;
  if (focus < 0 || focus >= static_cast<int>(controls.size())) return platform::kNoControlId;
  return controls[focus].id;
}

// The old sink must be read before SetUiSink replaces it. Front ends have to be destroyed in
// reverse order: if B was created after A, B puts A back.
HeadlessFrontEnd::HeadlessFrontEnd() : previous_(&platform::CurrentUiSink()) {
  platform::SetUiSink(this);
}

HeadlessFrontEnd::~HeadlessFrontEnd() { platform::SetUiSink(previous_); }

void HeadlessFrontEnd::ExpectDialog(Script script) { scripts_.push_back(std::move(script)); }

void HeadlessFrontEnd::AnswerSave(std::optional<std::string> path) {
  saveAnswers_.push_back(std::move(path));
}

std::vector<std::string> HeadlessFrontEnd::MessageTexts() const {
  std::vector<std::string> texts;
  for (const Message& message : messages_) texts.push_back(message.text);
  return texts;
}

int HeadlessFrontEnd::MessageBox(WindowHandle owner, const std::string& text,
                                 const std::string& caption) {
  messages_.push_back({owner, text, caption});
  return platform::kMessageBoxOk;
}

bool HeadlessFrontEnd::SaveFileName(const platform::SaveFileRequest&, std::string& path) {
  if (saveAnswers_.empty()) return false;
  std::optional<std::string> answer = std::move(saveAnswers_.front());
  saveAnswers_.pop_front();
  // A queued nullopt is used up by this request, and path stays untouched, as it does with an
  // empty queue.
  if (!answer) return false;
  path = *answer;
  return true;
}

void HeadlessFrontEnd::RunModalDialog(platform::DialogSurface& dialog) {
  dialogsShown_.push_back(dialog.Template().id);
  if (scripts_.empty()) return;
  // Moved out and popped before it runs, so that a dialog opened from inside the script takes the
  // following one.
  Script script = std::move(scripts_.front());
  scripts_.pop_front();
  HeadlessDialog access(dialog);
  script(access);
}

}  // namespace tarvo::framework
