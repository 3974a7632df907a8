#include "tools/tui/CellLayout.h"

#include <algorithm>

#include "tools/hostkit/TextWidth.h"

namespace tarvo::tui {

using platform::ControlKind;

namespace {

constexpr int kUnitsPerColumn = 4;
constexpr int kUnitsPerRow = 8;
// A closed combo box is one line high whatever its dropped-down height.
constexpr int kClosedComboHeight = 12;

}  // namespace

CellRect ClientCells(const platform::DialogTemplate& dialog) {
  return {0, 0, (dialog.height + kUnitsPerRow - 1) / kUnitsPerRow,
          (dialog.width + kUnitsPerColumn - 1) / kUnitsPerColumn};
}

CellRect ControlCells(const platform::ControlTemplate& control) {
  CellRect cells;
  cells.col = control.x / kUnitsPerColumn;
  cells.width = std::max(1, (control.x + control.width) / kUnitsPerColumn - cells.col);
  if (control.kind == ControlKind::kGroupBox) {
    // The frame's top line runs through the middle of its caption.
    cells.row = (control.y + kUnitsPerRow / 2) / kUnitsPerRow;
    int bottom = (control.y + control.height - 1) / kUnitsPerRow;
    cells.height = std::max(2, bottom - cells.row + 1);
    return cells;
  }
  int height = control.height;
  if (control.kind == ControlKind::kDropDownList || control.kind == ControlKind::kDropDownCombo)
    height = kClosedComboHeight;
  cells.row = (control.y + height / 2) / kUnitsPerRow;
  cells.height = 1;
  return cells;
}

namespace {

// The height a control shows in the dialog: a combo box closed.
int ShownHeight(const platform::ControlTemplate& control) {
  const bool combo =
      control.kind == ControlKind::kDropDownList || control.kind == ControlKind::kDropDownCombo;
  return combo ? std::min(control.height, kClosedComboHeight) : control.height;
}

// The template rectangle of one control lies within another's.
bool Inside(const platform::ControlTemplate& inner, const platform::ControlTemplate& outer) {
  return &inner != &outer && inner.x >= outer.x && inner.y >= outer.y &&
         inner.x + inner.width <= outer.x + outer.width &&
         inner.y + ShownHeight(inner) <= outer.y + outer.height;
}

int Bottom(const CellRect& cells) { return cells.row + cells.height - 1; }

}  // namespace

DialogCells::DialogCells(const platform::DialogTemplate& dialog, int maxRows)
    : client_(ClientCells(dialog)) {
  for (const platform::ControlTemplate& control : dialog.controls)
    cells_.push_back(ControlCells(control));
  GrowAroundContents(dialog);
  Fit(maxRows);
}

void DialogCells::GrowAroundContents(const platform::DialogTemplate& dialog) {
  const size_t count = dialog.controls.size();
  // Each pass mends every box once; nested boxes settle within a few passes.
  for (size_t pass = 0; pass <= count; ++pass) {
    bool changed = false;
    for (size_t box = 0; box < count; ++box) {
      const platform::ControlTemplate& frame = dialog.controls[box];
      if (frame.kind != platform::ControlKind::kGroupBox) continue;
      std::vector<bool> inside(count, false);
      int lowest = -1;
      for (size_t i = 0; i < count; ++i) {
        if (!Inside(dialog.controls[i], frame)) continue;
        inside[i] = true;
        lowest = std::max(lowest, Bottom(cells_[i]));
      }
      const int bottom = Bottom(cells_[box]);
      if (lowest < bottom) continue;
      // The box's bottom line and everything outside the box from that row
      // on move down; its contents stay.
      const int delta = lowest - bottom + 1;
      for (size_t i = 0; i < count; ++i) {
        if (inside[i] || i == box) continue;
        CellRect& c = cells_[i];
        const int end = Bottom(c);
        if (c.row >= bottom) c.row += delta;
        if (end >= bottom) c.height = end + delta - c.row + 1;
      }
      cells_[box].height += delta;
      client_.height += delta;
      changed = true;
    }
    if (!changed) break;
  }
}

void DialogCells::Fit(int maxRows) {
  auto occupied = [&](int row) {
    for (const CellRect& c : cells_)
      if (c.row == row || Bottom(c) == row) return true;
    return false;
  };
  int last = -1;
  for (const CellRect& c : cells_) last = std::max(last, Bottom(c));
  // Rows that may go, in the order they go: padding below the last control
  // but one, then empty rows inside from the bottom up, then the rest of the
  // padding above and below.
  std::vector<int> spare;
  for (int row = client_.height - 1; row > last + 1; --row) spare.push_back(row);
  int first = client_.height;
  for (const CellRect& c : cells_) first = std::min(first, c.row);
  for (int row = last; row > first; --row)
    if (!occupied(row)) spare.push_back(row);
  if (last + 1 < client_.height) spare.push_back(last + 1);
  for (int row = first - 1; row >= 0; --row) spare.push_back(row);
  // Rows are taken from the bottom within each group, so the rows still to
  // remove keep their numbers; across groups they are renumbered.
  std::vector<int> removed;
  for (int row : spare) {
    if (client_.height <= maxRows) break;
    int now = row;
    for (int gone : removed)
      if (gone < row) --now;
    removed.push_back(row);
    for (CellRect& c : cells_) {
      const int bottom = Bottom(c);
      if (c.row > now) --c.row;
      if (bottom > now) c.height = bottom - 1 - c.row + 1;
    }
    --client_.height;
  }
}

std::string DisplayText(const char* text, int* mnemonic) {
  std::string shown;
  if (mnemonic != nullptr) *mnemonic = -1;
  for (const char* p = text != nullptr ? text : ""; *p != '\0'; ++p) {
    if (*p == '&') {
      if (p[1] == '&') {
        shown += '&';
        ++p;
        continue;
      }
      if (mnemonic != nullptr && *mnemonic < 0 && p[1] != '\0') *mnemonic = CharacterCount(shown);
      continue;
    }
    shown += *p;
  }
  return shown;
}

int CharacterCount(const std::string& text) {
  int count = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++count;
  return count;
}

int Columns(const std::string& text) { return hostkit::TextColumns(text); }

namespace {

// Byte offset of the character at `index` (the end when there are fewer).
size_t CharacterOffset(const std::string& text, int index) {
  size_t offset = 0;
  int seen = 0;
  for (; offset < text.size(); ++offset) {
    if ((static_cast<unsigned char>(text[offset]) & 0xC0) != 0x80) {
      if (seen == index) return offset;
      ++seen;
    }
  }
  return text.size();
}

}  // namespace

std::string Characters(const std::string& text, int first, int count) {
  const size_t begin = CharacterOffset(text, std::max(0, first));
  const std::string rest = text.substr(begin);
  return rest.substr(0, CharacterOffset(rest, std::max(0, count)));
}

std::string FitColumns(const std::string& text, int columns) {
  const int count = CharacterCount(text);
  int fitting = 0;
  while (fitting < count && Columns(Characters(text, 0, fitting + 1)) <= columns) ++fitting;
  return Characters(text, 0, fitting);
}

int FirstShown(const std::string& text, int caret, int inner) {
  int first = 0;
  while (first < caret && Columns(Characters(text, first, caret - first)) > inner - 1) ++first;
  return first;
}

}  // namespace tarvo::tui
