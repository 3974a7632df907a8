#include "tools/tui/TerminalFrontEnd.h"

#include <ncurses.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <optional>

#include "tools/tui/CellLayout.h"
#include "tools/tui/EditKeys.h"

namespace tarvo::tui {

using platform::ControlKind;
using platform::DialogSurface;

namespace {

constexpr int kEscape = 27;
constexpr int kTab = '\t';

// The edit key a terminal key stands for, in edits and prompt fields alike.
std::optional<EditKey> EditKeyFor(int key) {
  switch (key) {
    case KEY_LEFT:
      return EditKey::kLeft;
    case KEY_RIGHT:
      return EditKey::kRight;
    case KEY_HOME:
      return EditKey::kHome;
    case KEY_END:
      return EditKey::kEnd;
    case KEY_BACKSPACE:
    case 127:
    case 8:
      return EditKey::kBackspace;
    case KEY_DC:
      return EditKey::kDelete;
    default:
      return std::nullopt;
  }
}

// One hint of the footer, in a long and a short form.
struct Hint {
  std::string wide, narrow;
};

// The hints joined in the widest forms that fit the screen's width; hints
// are left out from the end of `optional` on when even the short forms do
// not fit.
std::string Footer(std::vector<Hint> hints, size_t optional, int columns) {
  auto join = [&](bool wide) {
    std::string line;
    for (const Hint& hint : hints) line += " " + (wide ? hint.wide : hint.narrow) + " ";
    return line;
  };
  if (Columns(join(true)) <= columns) return join(true);
  while (Columns(join(false)) > columns && optional > 0 && optional <= hints.size())
    hints.erase(hints.begin() + static_cast<std::ptrdiff_t>(--optional));
  return join(false);
}

// Text within `maxColumns` columns; `mnemonic` is the index of the character
// to underline.
void Put(int row, int col, const std::string& text, int maxColumns, attr_t attr,
         int mnemonic = -1) {
  // Clipped at the screen's right edge: the terminal would wrap it.
  maxColumns = std::min(maxColumns, COLS - col);
  if (maxColumns <= 0 || row < 0 || row >= LINES || col < 0) return;
  std::string shown = FitColumns(text, maxColumns);
  attron(attr);
  mvaddstr(row, col, shown.c_str());
  attroff(attr);
  if (mnemonic >= 0 && mnemonic < CharacterCount(shown))
    mvchgat(row, col + Columns(Characters(shown, 0, mnemonic)),
            Columns(Characters(shown, mnemonic, 1)), attr | A_UNDERLINE, 0, nullptr);
}

void Fill(int row, int col, int width, attr_t attr) {
  width = std::min(width, COLS - col);
  if (width <= 0 || row < 0 || row >= LINES || col < 0) return;
  attron(attr);
  mvhline(row, col, ' ', width);
  attroff(attr);
}

void Frame(int top, int left, int height, int width, attr_t attr) {
  if (height < 2 || width < 2) return;
  attron(attr);
  mvaddch(top, left, ACS_ULCORNER);
  mvhline(top, left + 1, ACS_HLINE, width - 2);
  mvaddch(top, left + width - 1, ACS_URCORNER);
  for (int r = top + 1; r < top + height - 1; ++r) {
    mvaddch(r, left, ACS_VLINE);
    mvaddch(r, left + width - 1, ACS_VLINE);
  }
  mvaddch(top + height - 1, left, ACS_LLCORNER);
  mvhline(top + height - 1, left + 1, ACS_HLINE, width - 2);
  mvaddch(top + height - 1, left + width - 1, ACS_LRCORNER);
  attroff(attr);
}

bool Focusable(const DialogSurface& dialog, int index) {
  const auto& controls = dialog.Template().controls;
  return platform::TakesFocus(controls[index].kind) && dialog.IsVisible(index) &&
         dialog.IsEnabled(index);
}

int NextFocus(const DialogSurface& dialog, int from, int step) {
  int count = static_cast<int>(dialog.Template().controls.size());
  if (count == 0) return -1;
  int index = from < 0 ? (step > 0 ? -1 : 0) : from;
  for (int n = 0; n < count; ++n) {
    index = (index + step + count) % count;
    if (Focusable(dialog, index)) return index;
  }
  return from;
}

// Where a dialog's client area starts on the screen.
struct Origin {
  int row, col;
};

// The dialog's controls on this screen: its frame and the footer line take
// three rows.
DialogCells Layout(const DialogSurface& dialog) {
  return DialogCells(dialog.Template(), std::max(1, LINES - 3));
}

Origin DialogOrigin(const DialogCells& layout) {
  const CellRect& client = layout.client();
  return {std::max(0, (LINES - 1 - (client.height + 2)) / 2) + 1,
          std::max(0, (COLS - (client.width + 2)) / 2) + 1};
}

// The label of the button that Enter presses: the focused push button, else
// the default button (or OK, the default of a dialog without one).
std::string EnterTarget(const DialogSurface& dialog) {
  const auto& controls = dialog.Template().controls;
  const int focus = dialog.FocusIndex();
  auto push = [&](int i) {
    return controls[i].kind == ControlKind::kPushButton ||
           controls[i].kind == ControlKind::kDefaultPushButton;
  };
  if (focus >= 0 && push(focus)) return DisplayText(dialog.ControlText(focus).c_str());
  int target = -1;
  for (int i = 0; i < static_cast<int>(controls.size()); ++i)
    if (controls[i].kind == ControlKind::kDefaultPushButton) target = i;
  if (target < 0) target = dialog.IndexOf(platform::kDialogOk);
  return target >= 0 ? DisplayText(dialog.ControlText(target).c_str()) : std::string("OK");
}

// How the edit field of a focused control shows: the field in reverse, its
// selected characters [start, end) standing out of it as a highlight.
void DrawField(int row, int col, int inner, const std::string& value, int first, int start, int end,
               attr_t field, attr_t selection) {
  Fill(row, col, inner, field);
  Put(row, col, Characters(value, first, CharacterCount(value)), inner, field);
  const int from = std::max(start, first);
  if (from >= end) return;
  const int offset = Columns(Characters(value, first, from - first));
  if (offset < inner)
    Put(row, col + offset, Characters(value, from, end - from), inner - offset, selection);
}

void DrawDialog(const DialogSurface& dialog, bool active, int wholeTextSelected) {
  const platform::DialogTemplate& source = dialog.Template();
  const DialogCells layout = Layout(dialog);
  const CellRect& client = layout.client();
  Origin at = DialogOrigin(layout);
  for (int r = -1; r <= client.height; ++r)
    Fill(at.row + r, at.col - 1, client.width + 2, A_NORMAL);
  Frame(at.row - 1, at.col - 1, client.height + 2, client.width + 2, active ? A_BOLD : A_DIM);
  std::string caption = " " + std::string(source.caption) + " ";
  Put(at.row - 1, at.col + std::max(0, (client.width - Columns(caption)) / 2), caption,
      client.width, active ? A_BOLD : A_DIM);

  const int count = static_cast<int>(source.controls.size());
  const int focus = active ? dialog.FocusIndex() : -1;
  auto rightLimit = [&](int index, const CellRect& cells) {
    // Statics end where the next control of their row begins, and inside the
    // frames around them: terminal cells are wider than the font's letters.
    int limit = client.width;
    for (int j = 0; j < count; ++j) {
      const auto& other = source.controls[j];
      if (j == index || !dialog.IsVisible(j)) continue;
      const CellRect& o = layout.control(j);
      if (other.kind == ControlKind::kGroupBox) {
        int right = o.col + o.width - 1;
        if (cells.row > o.row && cells.row < o.row + o.height - 1 && cells.col > o.col &&
            cells.col < right)
          limit = std::min(limit, right);
      } else if (o.row == cells.row && o.col > cells.col) {
        limit = std::min(limit, o.col);
      }
    }
    return limit - cells.col;
  };

  // Frames first, then labels, then the controls over them.
  auto layer = [](ControlKind kind) {
    return kind == ControlKind::kGroupBox ? 0 : kind == ControlKind::kStatic ? 1 : 2;
  };
  for (int pass = 0; pass < 3; ++pass) {
    for (int i = 0; i < count; ++i) {
      const platform::ControlTemplate& control = source.controls[i];
      if (layer(control.kind) != pass || !dialog.IsVisible(i)) continue;
      const CellRect& cells = layout.control(i);
      const int row = at.row + cells.row, col = at.col + cells.col;
      const attr_t base = dialog.IsEnabled(i) ? A_NORMAL : A_DIM;
      const attr_t focused = i == focus ? A_REVERSE : A_NORMAL;
      int mnemonic = -1;
      std::string text = DisplayText(dialog.ControlText(i).c_str(), &mnemonic);
      switch (control.kind) {
        case ControlKind::kGroupBox:
          Frame(row, col, cells.height, cells.width, base);
          if (!text.empty()) Put(row, col + 1, " " + text + " ", cells.width - 2, base);
          break;
        case ControlKind::kStatic:
          Put(row, col, text, rightLimit(i, cells), base, mnemonic);
          break;
        case ControlKind::kEdit:
        case ControlKind::kDropDownList:
        case ControlKind::kDropDownCombo: {
          bool combo = control.kind != ControlKind::kEdit;
          int inner = std::max(1, cells.width - 2 - (combo ? 1 : 0));
          std::string value = dialog.ControlText(i);
          int first = 0, start = 0, end = 0;
          if (control.kind == ControlKind::kEdit) {
            dialog.EditSelection(i, start, end);
            first = FirstShown(value, end, inner);
          } else if (control.kind == ControlKind::kDropDownCombo) {
            first = FirstShown(value, CharacterCount(value), inner);
            if (i == wholeTextSelected) start = 0, end = CharacterCount(value);
          }
          if (i != focus) start = end = 0;  // a selection shows only with the focus
          Put(row, col, "[", 1, base);
          DrawField(row, col + 1, inner, value, first, start, end, base | focused, base | A_BOLD);
          if (combo) Put(row, col + 1 + inner, "v", 1, base);
          Put(row, col + cells.width - 1, "]", 1, base);
          break;
        }
        case ControlKind::kUpDown:
          Put(row, col, "^v", std::max(1, cells.width), base | focused);
          break;
        case ControlKind::kRadioButton:
          Put(row, col, dialog.IsChecked(i) ? "(*) " : "( ) ", 4, base | focused);
          Put(row, col + 4, text, std::max(0, client.width - cells.col - 4), base,
              mnemonic >= 0 ? mnemonic : -1);
          break;
        case ControlKind::kPushButton:
        case ControlKind::kDefaultPushButton: {
          attr_t attr = base | focused |
                        (control.kind == ControlKind::kDefaultPushButton ? A_BOLD : A_NORMAL);
          std::string label = "[ " + text + " ]";
          if (Columns(label) > cells.width) label = "[" + text + "]";
          int shift = 1;
          if (Columns(label) > cells.width) label = text, shift = 0;
          int left = std::max(0, (cells.width - Columns(label)) / 2);
          Put(row, col + left, label, client.width - cells.col - left, attr,
              mnemonic >= 0 ? mnemonic + shift + (label[1] == ' ' ? 1 : 0) : -1);
          break;
        }
      }
    }
  }
}

// Where the terminal caret goes: into the focused edit or combo box.
bool CaretPosition(const DialogSurface& dialog, int& row, int& col) {
  int focus = dialog.FocusIndex();
  if (focus < 0) return false;
  const platform::ControlTemplate& control = dialog.Template().controls[focus];
  if (control.kind != ControlKind::kEdit && control.kind != ControlKind::kDropDownCombo)
    return false;
  const DialogCells layout = Layout(dialog);
  const CellRect& cells = layout.control(static_cast<size_t>(focus));
  Origin at = DialogOrigin(layout);
  int inner = std::max(1, cells.width - 2 - (control.kind == ControlKind::kEdit ? 0 : 1));
  const std::string text = dialog.ControlText(focus);
  int caret = CharacterCount(text);
  if (control.kind == ControlKind::kEdit) {
    int start = 0, end = 0;
    dialog.EditSelection(focus, start, end);
    caret = end;
  }
  const int first = FirstShown(text, caret, inner);
  row = at.row + cells.row;
  col =
      at.col + cells.col + 1 + std::min(Columns(Characters(text, first, caret - first)), inner - 1);
  return true;
}

// The other radio button of the group in that direction, or -1.
int RadioNeighbour(const DialogSurface& dialog, int index, int step) {
  const auto& controls = dialog.Template().controls;
  for (int i = index + step; i >= 0 && i < static_cast<int>(controls.size()); i += step) {
    if (controls[i].kind != ControlKind::kRadioButton) return -1;
    if (step > 0 && (controls[i].style & platform::kStyleGroup) != 0) return -1;
    if (Focusable(dialog, i)) return i;
    if (step < 0 && (controls[i].style & platform::kStyleGroup) != 0) return -1;
  }
  return -1;
}

// The up-down control that steps this edit with the arrow keys, or -1.
int ArrowKeyBuddy(const DialogSurface& dialog, int edit) {
  const auto& controls = dialog.Template().controls;
  for (int i = 0; i < static_cast<int>(controls.size()); ++i)
    if (controls[i].kind == ControlKind::kUpDown && controls[i].buddy == controls[edit].id &&
        (controls[i].style & platform::kStyleArrowKeys) != 0)
      return i;
  return -1;
}

bool IsPushButton(ControlKind kind) {
  return kind == ControlKind::kPushButton || kind == ControlKind::kDefaultPushButton;
}

// Reads the bytes of one UTF-8 character whose first byte is `first`.
std::string ReadCharacter(int first) {
  std::string bytes(1, static_cast<char>(first));
  int more = (first & 0xE0) == 0xC0   ? 1
             : (first & 0xF0) == 0xE0 ? 2
             : (first & 0xF8) == 0xF0 ? 3
                                      : 0;
  for (int n = 0; n < more; ++n) {
    int next = getch();
    if (next == ERR) break;
    bytes += static_cast<char>(next);
  }
  return bytes;
}

}  // namespace

TerminalFrontEnd::TerminalFrontEnd() = default;

TerminalFrontEnd::~TerminalFrontEnd() {
  if (open_) endwin();
}

bool TerminalFrontEnd::Available() { return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO); }

void TerminalFrontEnd::Open() {
  if (open_) return;
  std::setlocale(LC_CTYPE, "");
  initscr();
  cbreak();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  set_escdelay(25);
  open_ = true;
}

void TerminalFrontEnd::CloseIfIdle() {
  if (!open_ || !dialogs_.empty() || overlays_ > 0) return;
  endwin();
  open_ = false;
}

void TerminalFrontEnd::Redraw() {
  erase();
  for (size_t i = 0; i < dialogs_.size(); ++i)
    DrawDialog(*dialogs_[i], i + 1 == dialogs_.size() && overlays_ == 0,
               dialogs_[i] == selectedDialog_ ? selectedCombo_ : -1);
  std::string footer;
  if (overlays_ > 0)
    footer = overlayHelp_;
  else if (!dialogs_.empty())
    footer = Footer(
        {{"Tab/Shift-Tab move", "Tab move"},
         {"Up/Down choose, step", "Up/Down choose"},
         {"Space press", "Space press"},
         {"F4 list", "F4 list"},
         {"Enter " + EnterTarget(*dialogs_.back()), "Enter " + EnterTarget(*dialogs_.back())},
         {"Esc cancel", "Esc cancel"}},
        4, COLS);
  Fill(LINES - 1, 0, COLS, A_REVERSE);
  Put(LINES - 1, 0, footer, COLS, A_REVERSE);
  int row = 0, col = 0;
  if (!dialogs_.empty() && overlays_ == 0 && CaretPosition(*dialogs_.back(), row, col)) {
    curs_set(1);
    move(row, col);
  } else {
    curs_set(0);
  }
}

void TerminalFrontEnd::RunModalDialog(DialogSurface& dialog) {
  if (!Available()) return;  // nobody to ask: the dialog ends cancelled
  Open();
  dialogs_.push_back(&dialog);
  struct Pop {
    TerminalFrontEnd& self;
    DialogSurface& dialog;
    ~Pop() {
      self.dialogs_.pop_back();
      if (self.dialogs_.empty()) self.lastResult_ = dialog.IsEnded() ? dialog.Result() : 0;
      self.CloseIfIdle();
    }
  } pop{*this, dialog};
  while (!dialog.IsEnded()) {
    Redraw();
    refresh();
    int key = getch();
    if (key == ERR) return;  // the terminal went away
    HandleKey(dialog, key);
  }
}

void TerminalFrontEnd::HandleKey(DialogSurface& dialog, int key) {
  const int focus = dialog.FocusIndex();
  const auto& controls = dialog.Template().controls;
  const ControlKind kind = focus >= 0 ? controls[focus].kind : ControlKind::kStatic;

  // Whatever key comes, a combo box's whole-text selection lasts one key.
  const bool comboSelected = selectedDialog_ == &dialog && selectedCombo_ == focus && focus >= 0;
  selectedDialog_ = nullptr;
  selectedCombo_ = -1;

  auto moveFocus = [&](int step) {
    int next = NextFocus(dialog, focus, step);
    if (next < 0) return;
    dialog.SetFocus(next);
    // Entering an edit field selects its text, so typing replaces it.
    if (controls[next].kind == ControlKind::kEdit) dialog.SetEditSelection(next, 0, -1);
    if (controls[next].kind == ControlKind::kDropDownCombo && dialog.FocusIndex() == next) {
      selectedDialog_ = &dialog;
      selectedCombo_ = next;
    }
  };

  if (key == kTab) return moveFocus(+1);
  if (key == KEY_BTAB) return moveFocus(-1);
  if (key == kEscape) return dialog.PressCancel();
  if (key == KEY_RESIZE) return;
  const bool enter = key == '\r' || key == '\n' || key == KEY_ENTER;

  if (kind == ControlKind::kEdit) {
    int start = 0, end = 0;
    dialog.EditSelection(focus, start, end);
    EditState edit{dialog.ControlText(focus), start, end};
    bool changed = false;
    if (std::optional<EditKey> editKey = EditKeyFor(key)) {
      ApplyEditKey(edit, *editKey);
      changed = *editKey == EditKey::kBackspace || *editKey == EditKey::kDelete;
    } else
      switch (key) {
        case KEY_UP:
        case KEY_DOWN: {
          int buddy = ArrowKeyBuddy(dialog, focus);
          if (buddy >= 0) dialog.Spin(buddy, key == KEY_UP ? +1 : -1);
          return;
        }
        default:
          if (enter) return dialog.PressDefault();
          if (key >= 32 && key < 256 && key != 127) {
            TypeText(edit, ReadCharacter(key));
            changed = true;
          } else {
            return;
          }
      }
    if (changed) {
      dialog.SetText(focus, edit.text);
      if (dialog.ControlText(focus) != edit.text) return;  // refused (digits only)
    }
    dialog.SetEditSelection(focus, edit.start, edit.end);
    return;
  }

  if (kind == ControlKind::kDropDownList || kind == ControlKind::kDropDownCombo) {
    if (key == KEY_F(4) || (key == ' ' && kind == ControlKind::kDropDownList))
      return DropDown(dialog, focus);
    int count = dialog.ItemCount(focus), selection = dialog.Selection(focus);
    int target = -1;
    if (key == KEY_DOWN) target = selection < 0 ? 0 : std::min(count - 1, selection + 1);
    if (key == KEY_UP) target = selection < 0 ? 0 : std::max(0, selection - 1);
    if (key == KEY_HOME) target = 0;
    if (key == KEY_END) target = count - 1;
    if (key == KEY_UP || key == KEY_DOWN || key == KEY_HOME || key == KEY_END) {
      if (target >= 0 && target < count && target != selection) dialog.SelectItem(focus, target);
      return;
    }
    if (enter) return dialog.PressDefault();
    if (kind == ControlKind::kDropDownCombo) {
      // The caret stays at the end of the text; a selected text goes whole.
      std::string text = dialog.ControlText(focus);
      const int length = CharacterCount(text);
      EditState edit{text, comboSelected ? 0 : length, length};
      if (key == KEY_BACKSPACE || key == 127 || key == 8 || key == KEY_DC) {
        if (key == KEY_DC && !comboSelected) return;  // nothing after the caret
        ApplyEditKey(edit, EditKey::kBackspace);
        dialog.SetText(focus, edit.text);
      } else if (key >= 32 && key < 256 && key != 127) {
        TypeText(edit, ReadCharacter(key));
        dialog.SetText(focus, edit.text);
      }
      return;
    }
    // A list without an edit field jumps to the next item with that initial.
    if (key > 32 && key < 127 && count > 0) {
      for (int n = 1; n <= count; ++n) {
        int item = ((selection < 0 ? -1 : selection) + n) % count;
        std::string text = dialog.ItemText(focus, item);
        if (!text.empty() &&
            std::tolower(static_cast<unsigned char>(text[0])) == std::tolower(key)) {
          if (item != selection) dialog.SelectItem(focus, item);
          break;
        }
      }
    }
    return;
  }

  if (kind == ControlKind::kUpDown) {
    if (key == KEY_UP) return dialog.Spin(focus, +1);
    if (key == KEY_DOWN) return dialog.Spin(focus, -1);
  }
  if (kind == ControlKind::kRadioButton) {
    if (key == ' ') return dialog.Click(focus);
    if (key == KEY_UP || key == KEY_DOWN || key == KEY_LEFT || key == KEY_RIGHT) {
      int step = key == KEY_UP || key == KEY_LEFT ? -1 : +1;
      int neighbour = RadioNeighbour(dialog, focus, step);
      if (neighbour >= 0) {
        dialog.SetFocus(neighbour);
        dialog.Click(neighbour);
      }
      return;
    }
  }
  if (IsPushButton(kind) && (key == ' ' || enter)) return dialog.Click(focus);
  if (enter) dialog.PressDefault();
}

void TerminalFrontEnd::DropDown(DialogSurface& dialog, int index) {
  const int count = dialog.ItemCount(index);
  if (count == 0) return;
  const DialogCells layout = Layout(dialog);
  const CellRect cells = layout.control(static_cast<size_t>(index));
  const Origin at = DialogOrigin(layout);
  const int top = at.row + cells.row + 1, left = at.col + cells.col;
  const int width = std::max(4, cells.width);
  // Below the box, as many rows as the items take and the screen leaves.
  const int rows = std::max(1, std::min(count, LINES - 2 - top - 1));
  int current = std::max(0, dialog.Selection(index));
  int first = 0;
  overlayHelp_ = " Up/Down choose  Enter pick  Esc close ";
  ++overlays_;
  struct Done {
    int& overlays;
    ~Done() { --overlays; }
  } done{overlays_};
  for (;;) {
    first = std::clamp(first, std::max(0, current - rows + 1), current);
    Redraw();
    Frame(top, left, rows + 2, width, A_BOLD);
    for (int r = 0; r < rows && first + r < count; ++r) {
      attr_t attr = first + r == current ? A_REVERSE : A_NORMAL;
      Fill(top + 1 + r, left + 1, width - 2, attr);
      Put(top + 1 + r, left + 1, dialog.ItemText(index, first + r), width - 2, attr);
    }
    refresh();
    int key = getch();
    if (key == ERR || key == kEscape || key == KEY_F(4)) return;
    if (key == '\r' || key == '\n' || key == KEY_ENTER || key == ' ') {
      if (current != dialog.Selection(index)) dialog.SelectItem(index, current);
      return;
    }
    if (key == KEY_UP) current = std::max(0, current - 1);
    if (key == KEY_DOWN) current = std::min(count - 1, current + 1);
    if (key == KEY_PPAGE) current = std::max(0, current - rows);
    if (key == KEY_NPAGE) current = std::min(count - 1, current + rows);
    if (key == KEY_HOME) current = 0;
    if (key == KEY_END) current = count - 1;
  }
}

bool TerminalFrontEnd::RunOverlay(const std::string& title, const std::string& text,
                                  std::string* field) {
  if (!Available()) return field == nullptr;
  Open();
  const std::string help = overlayHelp_;
  overlayHelp_ = field != nullptr ? " Enter OK  Esc cancel " : " Enter OK ";
  ++overlays_;
  struct Done {
    TerminalFrontEnd& self;
    const std::string& help;
    ~Done() {
      --self.overlays_;
      self.overlayHelp_ = help;
      self.CloseIfIdle();
    }
  } done{*this, help};

  // Wrap the text into lines that fit the screen.
  const int width = std::max(20, std::min(COLS - 4, 64));
  std::vector<std::string> lines;
  std::string line, word;
  auto flushWord = [&] {
    if (word.empty()) return;
    if (!line.empty() && Columns(line) + 1 + Columns(word) > width - 4) {
      lines.push_back(line);
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
    word.clear();
  };
  for (char c : text) {
    if (c == ' ' || c == '\n') {
      flushWord();
      if (c == '\n') lines.push_back(line), line.clear();
    } else {
      word += c;
    }
  }
  flushWord();
  if (!line.empty() || lines.empty()) lines.push_back(line);

  EditState edit;
  if (field != nullptr) edit = {*field, CharacterCount(*field), CharacterCount(*field)};
  const int height = static_cast<int>(lines.size()) + (field != nullptr ? 5 : 4);
  const int top = std::max(0, (LINES - height) / 2), left = std::max(0, (COLS - width) / 2);
  for (;;) {
    Redraw();
    for (int r = 0; r < height; ++r) Fill(top + r, left, width, A_NORMAL);
    Frame(top, left, height, width, A_BOLD);
    std::string caption = " " + title + " ";
    Put(top, left + std::max(1, (width - Columns(caption)) / 2), caption, width - 2, A_BOLD);
    for (size_t i = 0; i < lines.size(); ++i)
      Put(top + 1 + static_cast<int>(i), left + 2, lines[i], width - 4, A_NORMAL);
    int fieldRow = top + 1 + static_cast<int>(lines.size());
    if (field != nullptr) {
      int inner = width - 6;
      int first = FirstShown(edit.text, edit.end, inner);
      Put(fieldRow, left + 2, "[", 1, A_NORMAL);
      Fill(fieldRow, left + 3, inner, A_REVERSE);
      Put(fieldRow, left + 3, Characters(edit.text, first, CharacterCount(edit.text)), inner,
          A_REVERSE);
      Put(fieldRow, left + 3 + inner, "]", 1, A_NORMAL);
    }
    const std::string ok = field != nullptr ? "[ OK ]  [ Cancel ]" : "[ OK ]";
    Put(top + height - 2, left + (width - Columns(ok)) / 2, ok, width - 2, A_BOLD);
    if (field != nullptr) {
      curs_set(1);
      const int first = FirstShown(edit.text, edit.end, width - 6);
      move(fieldRow,
           left + 3 + std::min(Columns(Characters(edit.text, first, edit.end - first)), width - 7));
    } else {
      curs_set(0);
    }
    refresh();
    int key = getch();
    if (key == ERR) return false;
    if (key == '\r' || key == '\n' || key == KEY_ENTER) {
      if (field != nullptr) *field = edit.text;
      return true;
    }
    if (key == kEscape) return field == nullptr;
    if (field == nullptr) {
      if (key == ' ') return true;
      continue;
    }
    if (std::optional<EditKey> editKey = EditKeyFor(key)) {
      ApplyEditKey(edit, *editKey);
    } else if (key >= 32 && key < 256) {
      TypeText(edit, ReadCharacter(key));
    }
  }
}

int TerminalFrontEnd::MessageBox(WindowHandle, const std::string& text,
                                 const std::string& caption) {
  if (!Available()) {
    std::fprintf(stderr, "%s%s%s\n", caption.c_str(), caption.empty() ? "" : ": ", text.c_str());
    return platform::kMessageBoxOk;
  }
  RunOverlay(caption, text, nullptr);
  return platform::kMessageBoxOk;
}

bool TerminalFrontEnd::SaveFileName(const platform::SaveFileRequest& request, std::string& path) {
  std::string answer = request.proposedName;
  if (!Available()) {
    path = answer;
    return !path.empty();
  }
  if (!RunOverlay("Save As", "File name:", &answer) || answer.empty()) return false;
  path = answer;
  return true;
}

}  // namespace tarvo::tui
