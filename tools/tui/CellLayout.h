#pragma once
// Where a dialog template's controls go on a character terminal: a cell is
// 4 dialog units wide and 8 high (the units are a quarter of the font's
// average width and an eighth of its height). One-line controls take the row
// of their vertical middle; group boxes keep their frame.
#include <string>

#include "platform/Resources.h"

namespace tarvo::tui {

struct CellRect {
  int row, col, height, width;
};

/// The dialog's client area in cells.
CellRect ClientCells(const platform::DialogTemplate& dialog);
/// The control's cells, relative to the client area.
CellRect ControlCells(const platform::ControlTemplate& control);

/// A control's text without its mnemonic marks ("&Width:" -> "Width:"), and
/// the position of the mnemonic character (-1 if none).
std::string DisplayText(const char* text, int* mnemonic = nullptr);
/// Number of characters of UTF-8 text (what a terminal cell holds).
int DisplayWidth(const std::string& text);

}  // namespace tarvo::tui
