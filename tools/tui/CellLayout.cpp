#include "tools/tui/CellLayout.h"

#include <algorithm>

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
      if (mnemonic != nullptr && *mnemonic < 0 && p[1] != '\0') *mnemonic = DisplayWidth(shown);
      continue;
    }
    shown += *p;
  }
  return shown;
}

int DisplayWidth(const std::string& text) {
  int width = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++width;
  return width;
}

}  // namespace tarvo::tui
