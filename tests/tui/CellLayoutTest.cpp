// Placing template controls on terminal cells, and line editing.
#include <gtest/gtest.h>

#include "tools/tui/CellLayout.h"
#include "tools/tui/EditKeys.h"

namespace tarvo::tui {
namespace {

using enum platform::ControlKind;

TEST(CellLayout, OneLineControlsTakeTheRowOfTheirMiddle) {
  struct Case {
    platform::ControlTemplate control;
    CellRect cells;
  };
  const Case cases[] = {
      // The settings dialog's paper row: label, list and button share row 6.
      {{-1, kStatic, "Paper size:", 19, 48, 36, 8, 0, 0}, {6, 4, 1, 9}},
      {{1061, kDropDownList, "", 61, 45, 115, 135, 0, 0}, {6, 15, 1, 29}},
      {{3011, kPushButton, "", 186, 44, 70, 14, 0, 0}, {6, 46, 1, 18}},
      // An up-down right of its buddy edit, not over it.
      {{1005, kEdit, "", 46, 118, 45, 14, 0, 0}, {15, 11, 1, 11}},
      {{1009, kUpDown, "", 91, 118, 11, 13, 0, 1005}, {15, 22, 1, 3}},
  };
  for (const Case& c : cases) {
    CellRect cells = ControlCells(c.control);
    EXPECT_EQ(cells.row, c.cells.row) << c.control.id;
    EXPECT_EQ(cells.col, c.cells.col) << c.control.id;
    EXPECT_EQ(cells.height, 1) << c.control.id;
    EXPECT_EQ(cells.width, c.cells.width) << c.control.id;
  }
}

TEST(CellLayout, GroupBoxesKeepTheirFrameAndNestedBoxesStayInside) {
  platform::ControlTemplate paper = {-1, kGroupBox, "Paper", 13, 38, 252, 66, 0, 0};
  platform::ControlTemplate units = {-1, kGroupBox, "Units", 187, 59, 66, 41, 0, 0};
  platform::ControlTemplate margin = {-1, kGroupBox, "Margin", 13, 107, 252, 50, 0, 0};
  CellRect p = ControlCells(paper), u = ControlCells(units), m = ControlCells(margin);
  EXPECT_GT(u.row, p.row);
  EXPECT_LE(u.row + u.height, p.row + p.height);
  EXPECT_LT(u.col + u.width, p.col + p.width);
  EXPECT_GT(m.row, p.row + p.height - 1);  // the margin box starts below the paper box
}

TEST(CellLayout, TheClientAreaCoversTheWholeDialog) {
  platform::DialogTemplate dialog = {101, "", "", 8, 278, 180, {}};
  CellRect client = ClientCells(dialog);
  EXPECT_EQ(client.width, 70);
  EXPECT_EQ(client.height, 23);
}

TEST(CellLayout, DisplayTextDropsMnemonicMarks) {
  int mnemonic = 0;
  EXPECT_EQ(DisplayText("&Customized paper...", &mnemonic), "Customized paper...");
  EXPECT_EQ(mnemonic, 0);
  EXPECT_EQ(DisplayText("Customized raster resolu&tion:", &mnemonic),
            "Customized raster resolution:");
  EXPECT_EQ(mnemonic, 24);
  EXPECT_EQ(DisplayText("Fish && Chips", &mnemonic), "Fish & Chips");
  EXPECT_EQ(mnemonic, -1);
  EXPECT_EQ(DisplayWidth("existing\xC2\xA3\xC2\xAC"), 10);
}

TEST(EditKeys, TypingReplacesTheSelectionAndKeysMoveTheCaret) {
  EditState edit{"178", 0, 3};  // the focus entered: all selected
  TypeText(edit, "2");
  EXPECT_EQ(edit.text, "2");
  TypeText(edit, "0");
  EXPECT_EQ(edit.text, "20");
  ApplyEditKey(edit, EditKey::kHome);
  TypeText(edit, "1");
  EXPECT_EQ(edit.text, "120");
  EXPECT_EQ(edit.end, 1);
  ApplyEditKey(edit, EditKey::kDelete);
  EXPECT_EQ(edit.text, "10");
  ApplyEditKey(edit, EditKey::kBackspace);
  EXPECT_EQ(edit.text, "0");
  ApplyEditKey(edit, EditKey::kBackspace);  // at the start: nothing
  EXPECT_EQ(edit.text, "0");
  ApplyEditKey(edit, EditKey::kEnd);
  ApplyEditKey(edit, EditKey::kRight);
  EXPECT_EQ(edit.end, 1);
}

TEST(EditKeys, MultibyteCharactersCountAsOne) {
  EditState edit{"A\xC3\xA4", 2, 2};
  ApplyEditKey(edit, EditKey::kBackspace);
  EXPECT_EQ(edit.text, "A");
  TypeText(edit, "\xE2\x82\xAC");
  EXPECT_EQ(edit.text, "A\xE2\x82\xAC");
  EXPECT_EQ(edit.end, 2);
}

}  // namespace
}  // namespace tarvo::tui
