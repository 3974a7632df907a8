#pragma once
// Where a dialog template's controls go on a character terminal: a cell is
// 4 dialog units wide and 8 high (the units are a quarter of the font's
// average width and an eighth of its height). One-line controls take the row
// of their vertical middle; group boxes keep their frame.
#include <string>
#include <vector>

#include "platform/Resources.h"

namespace tarvo::tui {

struct CellRect {
  int row, col, height, width;
};

/// The dialog's client area in cells.
CellRect ClientCells(const platform::DialogTemplate& dialog);
/// The control's cells, relative to the client area.
CellRect ControlCells(const platform::ControlTemplate& control);

/// Every control of a dialog on the screen: ControlCells, then mended where
/// terminal rows are too coarse for the template. A group box whose contents
/// reach its bottom line (a nested box ending on the same row) grows by the
/// rows it needs, and what lies below moves down. A dialog taller than
/// `maxRows` gives up rows that nothing occupies (padding first, then empty
/// rows inside frames, from the bottom) until it fits or none is left.
class DialogCells {
 public:
  DialogCells(const platform::DialogTemplate& dialog, int maxRows);

  const CellRect& client() const { return client_; }
  const CellRect& control(size_t index) const { return cells_[index]; }

 private:
  void GrowAroundContents(const platform::DialogTemplate& dialog);
  void Fit(int maxRows);

  CellRect client_;
  std::vector<CellRect> cells_;
};

/// A control's text without its mnemonic marks ("&Width:" -> "Width:"), and
/// the position of the mnemonic character (-1 if none).
std::string DisplayText(const char* text, int* mnemonic = nullptr);
/// Number of characters of UTF-8 text: the unit of carets and selections.
int CharacterCount(const std::string& text);
/// Terminal columns of UTF-8 text: wide (East Asian) characters take two.
int Columns(const std::string& text);
/// The longest start of the text that fits in `columns` columns.
std::string FitColumns(const std::string& text, int columns);
/// `count` characters of the text from character `first` on.
std::string Characters(const std::string& text, int first, int count);
/// The first character to show of a field `inner` columns wide, so that the
/// characters before the caret (a character index) and the caret itself fit.
int FirstShown(const std::string& text, int caret, int inner);

}  // namespace tarvo::tui
