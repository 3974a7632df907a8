#include "tools/tui/TerminalFrontEnd.h"

#include <ncurses.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <clocale>
#include <optional>
#include <span>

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

bool IsEnter(int key) { return key == '\r' || key == '\n' || key == KEY_ENTER; }

// A key that types its character (the first byte of a UTF-8 one).
bool IsTyped(int key) { return key >= 32 && key < 256 && key != 127; }

// --- Keys by control kind. Each kind has a table of the keys it takes and
// what they do, and may take the keys that its table does not name
// (typing). What a key asks of the front end beyond the dialog (a list to
// open, the focus to move) comes back as its result.

struct KeyPress {
  DialogSurface& dialog;
  int focus;  // the focused control, -1 for none
  int key;
  // The focused editable combo box had its whole text selected before this
  // key (the selection lasts one key).
  bool comboSelected;
};

enum class KeyResult { kNotTaken, kTaken, kOpenList, kFocusNext, kFocusPrevious };

using KeyAction = KeyResult (*)(const KeyPress& press);

struct KeyBinding {
  int key;
  KeyAction action;
};

struct KeyTable {
  std::span<const KeyBinding> bindings;
  KeyAction other = nullptr;  // the keys that bindings do not name, or null

  KeyResult Take(const KeyPress& press) const {
    for (const KeyBinding& b : bindings)
      if (b.key == press.key) return b.action(press);
    return other != nullptr ? other(press) : KeyResult::kNotTaken;
  }
};

KeyResult Taken(const KeyPress&) { return KeyResult::kTaken; }
KeyResult PressDefault(const KeyPress& k) {
  k.dialog.PressDefault();
  return KeyResult::kTaken;
}
KeyResult Click(const KeyPress& k) {
  k.dialog.Click(k.focus);
  return KeyResult::kTaken;
}
KeyResult OpenList(const KeyPress&) { return KeyResult::kOpenList; }

// Keys that mean the same whatever has the focus.
constexpr KeyBinding kDialogBindings[] = {
    {kTab, [](const KeyPress&) { return KeyResult::kFocusNext; }},
    {KEY_BTAB, [](const KeyPress&) { return KeyResult::kFocusPrevious; }},
    {kEscape,
     [](const KeyPress& k) {
       k.dialog.PressCancel();
       return KeyResult::kTaken;
     }},
    {KEY_RESIZE, Taken},  // the next redraw takes the new size
};
constexpr KeyTable kDialogKeys{kDialogBindings};

// An edit takes every key: the caret keys and typing edit its text, Up and
// Down step the up-down that steps it with the arrow keys.
// Changes the text and selection with change(edit), which says whether the
// text changed; a text that the edit refuses (digits only) changes nothing.
template <typename Change>
KeyResult EditFocused(const KeyPress& k, Change&& change) {
  int start = 0, end = 0;
  k.dialog.EditSelection(k.focus, start, end);
  EditState edit{k.dialog.ControlText(k.focus), start, end};
  if (change(edit)) {
    k.dialog.SetText(k.focus, edit.text);
    if (k.dialog.ControlText(k.focus) != edit.text) return KeyResult::kTaken;
  }
  k.dialog.SetEditSelection(k.focus, edit.start, edit.end);
  return KeyResult::kTaken;
}
KeyResult EditWithKey(const KeyPress& k) {
  return EditFocused(k, [&](EditState& edit) {
    const EditKey editKey = *EditKeyFor(k.key);
    ApplyEditKey(edit, editKey);
    return editKey == EditKey::kBackspace || editKey == EditKey::kDelete;
  });
}
KeyResult TypeInEdit(const KeyPress& k) {
  if (!IsTyped(k.key)) return KeyResult::kTaken;
  return EditFocused(k, [&](EditState& edit) {
    TypeText(edit, ReadCharacter(k.key));
    return true;
  });
}
KeyResult StepBuddy(const KeyPress& k) {
  const int buddy = ArrowKeyBuddy(k.dialog, k.focus);
  if (buddy >= 0) k.dialog.Spin(buddy, k.key == KEY_UP ? +1 : -1);
  return KeyResult::kTaken;
}
constexpr KeyBinding kEditBindings[] = {
    {KEY_LEFT, EditWithKey},   {KEY_RIGHT, EditWithKey},     {KEY_HOME, EditWithKey},
    {KEY_END, EditWithKey},    {KEY_BACKSPACE, EditWithKey}, {127, EditWithKey},
    {8, EditWithKey},          {KEY_DC, EditWithKey},        {KEY_UP, StepBuddy},
    {KEY_DOWN, StepBuddy},     {'\r', PressDefault},         {'\n', PressDefault},
    {KEY_ENTER, PressDefault},
};
constexpr KeyTable kEditKeys{kEditBindings, TypeInEdit};

// Combo boxes take every key: F4 opens the list, the arrows, Home and End
// choose in it.
KeyResult Choose(const KeyPress& k) {
  const int count = k.dialog.ItemCount(k.focus), selection = k.dialog.Selection(k.focus);
  int target = -1;
  if (k.key == KEY_DOWN) target = selection < 0 ? 0 : std::min(count - 1, selection + 1);
  if (k.key == KEY_UP) target = selection < 0 ? 0 : std::max(0, selection - 1);
  if (k.key == KEY_HOME) target = 0;
  if (k.key == KEY_END) target = count - 1;
  if (target >= 0 && target < count && target != selection) k.dialog.SelectItem(k.focus, target);
  return KeyResult::kTaken;
}

// A list without an edit field opens with Space too, and a typed initial
// moves to the next item that begins with it.
KeyResult JumpToInitial(const KeyPress& k) {
  const int count = k.dialog.ItemCount(k.focus), selection = k.dialog.Selection(k.focus);
  if (k.key <= 32 || k.key >= 127 || count <= 0) return KeyResult::kTaken;
  for (int n = 1; n <= count; ++n) {
    const int item = ((selection < 0 ? -1 : selection) + n) % count;
    const std::string text = k.dialog.ItemText(k.focus, item);
    if (!text.empty() && std::tolower(static_cast<unsigned char>(text[0])) == std::tolower(k.key)) {
      if (item != selection) k.dialog.SelectItem(k.focus, item);
      break;
    }
  }
  return KeyResult::kTaken;
}
constexpr KeyBinding kDropDownListBindings[] = {
    {KEY_F(4), OpenList}, {' ', OpenList},      {KEY_DOWN, Choose},
    {KEY_UP, Choose},     {KEY_HOME, Choose},   {KEY_END, Choose},
    {'\r', PressDefault}, {'\n', PressDefault}, {KEY_ENTER, PressDefault},
};
constexpr KeyTable kDropDownListKeys{kDropDownListBindings, JumpToInitial};

// The edit field of a combo box keeps the caret at the end of its text; a
// selected text goes whole.
EditState ComboEdit(const KeyPress& k) {
  std::string text = k.dialog.ControlText(k.focus);
  const int length = CharacterCount(text);
  return EditState{std::move(text), k.comboSelected ? 0 : length, length};
}
KeyResult EraseInCombo(const KeyPress& k) {
  if (k.key == KEY_DC && !k.comboSelected) return KeyResult::kTaken;  // nothing after the caret
  EditState edit = ComboEdit(k);
  ApplyEditKey(edit, EditKey::kBackspace);
  k.dialog.SetText(k.focus, edit.text);
  return KeyResult::kTaken;
}
KeyResult TypeInCombo(const KeyPress& k) {
  if (!IsTyped(k.key)) return KeyResult::kTaken;
  EditState edit = ComboEdit(k);
  TypeText(edit, ReadCharacter(k.key));
  k.dialog.SetText(k.focus, edit.text);
  return KeyResult::kTaken;
}
constexpr KeyBinding kDropDownComboBindings[] = {
    {KEY_F(4), OpenList}, {KEY_DOWN, Choose},        {KEY_UP, Choose},
    {KEY_HOME, Choose},   {KEY_END, Choose},         {'\r', PressDefault},
    {'\n', PressDefault}, {KEY_ENTER, PressDefault}, {KEY_BACKSPACE, EraseInCombo},
    {127, EraseInCombo},  {8, EraseInCombo},         {KEY_DC, EraseInCombo},
};
constexpr KeyTable kDropDownComboKeys{kDropDownComboBindings, TypeInCombo};

constexpr KeyBinding kUpDownBindings[] = {
    {KEY_UP,
     [](const KeyPress& k) {
       k.dialog.Spin(k.focus, +1);
       return KeyResult::kTaken;
     }},
    {KEY_DOWN,
     [](const KeyPress& k) {
       k.dialog.Spin(k.focus, -1);
       return KeyResult::kTaken;
     }},
};
constexpr KeyTable kUpDownKeys{kUpDownBindings};

// The arrows move to the group's next radio button and check it.
KeyResult NextRadio(const KeyPress& k) {
  const int step = k.key == KEY_UP || k.key == KEY_LEFT ? -1 : +1;
  const int neighbour = RadioNeighbour(k.dialog, k.focus, step);
  if (neighbour >= 0) {
    k.dialog.SetFocus(neighbour);
    k.dialog.Click(neighbour);
  }
  return KeyResult::kTaken;
}
constexpr KeyBinding kRadioButtonBindings[] = {
    {' ', Click},          {KEY_UP, NextRadio},    {KEY_DOWN, NextRadio},
    {KEY_LEFT, NextRadio}, {KEY_RIGHT, NextRadio},
};
constexpr KeyTable kRadioButtonKeys{kRadioButtonBindings};

constexpr KeyBinding kPushButtonBindings[] = {
    {' ', Click}, {'\r', Click}, {'\n', Click}, {KEY_ENTER, Click}};
constexpr KeyTable kPushButtonKeys{kPushButtonBindings};

// Statics and group boxes take no key, nor does a dialog without a focus.
constexpr KeyTable kNoKeys{};

const KeyTable& KeysOf(ControlKind kind) {
  switch (kind) {
    case ControlKind::kEdit:
      return kEditKeys;
    case ControlKind::kDropDownList:
      return kDropDownListKeys;
    case ControlKind::kDropDownCombo:
      return kDropDownComboKeys;
    case ControlKind::kUpDown:
      return kUpDownKeys;
    case ControlKind::kRadioButton:
      return kRadioButtonKeys;
    case ControlKind::kPushButton:
    case ControlKind::kDefaultPushButton:
      return kPushButtonKeys;
    case ControlKind::kStatic:
    case ControlKind::kGroupBox:
      break;
  }
  return kNoKeys;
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
  const ControlKind kind =
      focus >= 0 ? dialog.Template().controls[focus].kind : ControlKind::kStatic;
  // Whatever key comes, a combo box's whole-text selection lasts one key.
  const bool comboSelected = selectedDialog_ == &dialog && selectedCombo_ == focus && focus >= 0;
  selectedDialog_ = nullptr;
  selectedCombo_ = -1;

  const KeyPress press{dialog, focus, key, comboSelected};
  KeyResult result = kDialogKeys.Take(press);
  if (result == KeyResult::kNotTaken) result = KeysOf(kind).Take(press);
  switch (result) {
    case KeyResult::kTaken:
      return;
    case KeyResult::kOpenList:
      return DropDown(dialog, focus);
    case KeyResult::kFocusNext:
      return MoveFocus(dialog, focus, +1);
    case KeyResult::kFocusPrevious:
      return MoveFocus(dialog, focus, -1);
    case KeyResult::kNotTaken:
      // Enter that the focused control does not take presses the default.
      if (IsEnter(key)) dialog.PressDefault();
      return;
  }
}

void TerminalFrontEnd::MoveFocus(DialogSurface& dialog, int focus, int step) {
  const int next = NextFocus(dialog, focus, step);
  if (next < 0) return;
  dialog.SetFocus(next);
  const auto& controls = dialog.Template().controls;
  // Entering an edit field selects its text, so typing replaces it.
  if (controls[next].kind == ControlKind::kEdit) dialog.SetEditSelection(next, 0, -1);
  if (controls[next].kind == ControlKind::kDropDownCombo && dialog.FocusIndex() == next) {
    selectedDialog_ = &dialog;
    selectedCombo_ = next;
  }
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
