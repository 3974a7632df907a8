/*
 * Applies typed text and caret keys to an EditState. Both entry points first bring the selection
 * into range and order, then change the text or move the caret, and leave start equal to end.
 * Positions count characters, so each change of the text goes through ByteOffset to find the
 * bytes.
 */
#include "tools/tui/EditKeys.h"

#include <algorithm>

#include "tools/tui/CellLayout.h"

namespace tarvo::tui {
namespace {

// Byte offset of the character at `index` in UTF-8 text.
size_t ByteOffset(const std::string& text, int index) {
  size_t offset = 0;
  int seen = 0;
  while (offset < text.size()) {
    // Bytes of the form 10xxxxxx continue a character and are not counted: in "aéb" index 2 is
    // byte 3.
    if ((static_cast<unsigned char>(text[offset]) & 0xC0) != 0x80) {
      if (seen == index) return offset;
      ++seen;
    }
    ++offset;
  }
  return text.size();
}

void Normalise(EditState& edit) {
  int length = CharacterCount(edit.text);
  edit.start = std::clamp(edit.start, 0, length);
  edit.end = std::clamp(edit.end, 0, length);
  if (edit.start > edit.end) std::swap(edit.start, edit.end);
}

void Erase(EditState& edit, int from, int to) {
  // Both offsets are taken before the text changes; from must not exceed to, which Normalise
  // ensures for a selection.
  size_t a = ByteOffset(edit.text, from), b = ByteOffset(edit.text, to);
  edit.text.erase(a, b - a);
  edit.start = edit.end = from;
}

}  // namespace

void TypeText(EditState& edit, const std::string& typed) {
  Normalise(edit);
  Erase(edit, edit.start, edit.end);
  edit.text.insert(ByteOffset(edit.text, edit.start), typed);
  edit.start = edit.end = edit.start + CharacterCount(typed);
}

void ApplyEditKey(EditState& edit, EditKey key) {
  Normalise(edit);
  const int length = CharacterCount(edit.text);
  const bool selection = edit.start != edit.end;
  switch (key) {
    case EditKey::kLeft:
      // With a selection, Left only collapses it to its start; the caret does not move a further
      // character.
      edit.start = edit.end = selection ? edit.start : std::max(0, edit.start - 1);
      break;
    case EditKey::kRight:
      edit.start = edit.end = selection ? edit.end : std::min(length, edit.end + 1);
      break;
    case EditKey::kHome:
      edit.start = edit.end = 0;
      break;
    case EditKey::kEnd:
      edit.start = edit.end = length;
      break;
    case EditKey::kBackspace:
      if (selection)
        Erase(edit, edit.start, edit.end);
      else if (edit.start > 0)
        Erase(edit, edit.start - 1, edit.start);
      break;
    case EditKey::kDelete:
      if (selection)
        Erase(edit, edit.start, edit.end);
      else if (edit.end < length)
        Erase(edit, edit.end, edit.end + 1);
      break;
  }
}

}  // namespace tarvo::tui
