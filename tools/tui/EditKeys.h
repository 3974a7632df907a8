#pragma once
// Line editing as an edit control does it: a text with a selection [start,
// end), where typing replaces the selection and the caret is its end.
#include <string>

namespace tarvo::tui {

struct EditState {
  std::string text;
  int start = 0;  // characters, not bytes
  int end = 0;
};

enum class EditKey { kLeft, kRight, kHome, kEnd, kBackspace, kDelete };

/// Types UTF-8 text (one or more characters) over the selection.
void TypeText(EditState& edit, const std::string& typed);
void ApplyEditKey(EditState& edit, EditKey key);

}  // namespace tarvo::tui
