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

// The settings dialog's frames and the controls that fill them, as its
// template places them.
constexpr platform::ControlTemplate kSettingsFrames[] = {
    {1, kDefaultPushButton, "OK", 60, 159, 50, 14, 0, 0},
    {-1, kGroupBox, "", 13, 7, 252, 28, 0, 0},
    {3003, kDropDownList, "", 62, 18, 101, 131, 0, 0},
    {-1, kGroupBox, "Paper", 13, 38, 252, 66, 0, 0},
    {1061, kDropDownList, "", 61, 45, 115, 135, 0, 0},
    {1062, kEdit, "", 61, 63, 94, 14, 0, 0},
    {1063, kEdit, "", 61, 82, 94, 14, 0, 0},
    {-1, kGroupBox, "Units", 187, 59, 66, 41, 0, 0},
    {3007, kRadioButton, "Metric", 192, 67, 35, 10, 0, 0},
    {3008, kRadioButton, "English", 192, 78, 38, 10, 0, 0},
    {3010, kRadioButton, "Pixels", 192, 89, 32, 10, 0, 0},
    {-1, kGroupBox, "Margin", 13, 107, 252, 50, 0, 0},
    {1005, kEdit, "", 46, 118, 45, 14, 0, 0},
    {1006, kEdit, "", 46, 136, 45, 14, 0, 0},
};
constexpr platform::DialogTemplate kSettings = {101, "", "", 8, 278, 180, kSettingsFrames};
enum : size_t {
  kOk = 0,
  kPrecisionBox = 1,
  kPaperBox = 3,
  kUnitsBox = 7,
  kPixels = 10,
  kMarginBox = 11,
  kBottomEdit = 13
};

int Bottom(const CellRect& cells) { return cells.row + cells.height - 1; }

// Every control keeps its order top to bottom, every frame holds its
// contents strictly between its lines, and frames do not share a row.
void ExpectSound(const DialogCells& layout) {
  const auto& controls = kSettings.controls;
  for (size_t i = 0; i < controls.size(); ++i) {
    for (size_t j = 0; j < controls.size(); ++j) {
      const CellRect &a = layout.control(i), &b = layout.control(j);
      if (controls[i].y + controls[i].height <= controls[j].y) {
        EXPECT_LT(Bottom(a), b.row) << i << " above " << j;
      }
      const bool inside = i != j && controls[i].kind == kGroupBox &&
                          controls[j].x >= controls[i].x && controls[j].y >= controls[i].y &&
                          controls[j].x + controls[j].width <= controls[i].x + controls[i].width &&
                          controls[j].y + controls[j].height <= controls[i].y + controls[i].height;
      if (inside) {
        EXPECT_GT(b.row, a.row) << j << " inside " << i;
        EXPECT_LT(Bottom(b), Bottom(a)) << j << " inside " << i;
      }
    }
  }
  EXPECT_LT(Bottom(layout.control(kOk)), layout.client().height);
}

TEST(DialogCells, ANestedFrameEndsAboveTheFrameAroundIt) {
  // Eight dialog units a row put the Units box's bottom line on the Paper
  // box's: the Paper box grows by a row instead.
  ASSERT_EQ(Bottom(ControlCells(kSettingsFrames[kUnitsBox])),
            Bottom(ControlCells(kSettingsFrames[kPaperBox])));
  const DialogCells layout(kSettings, 100);
  EXPECT_EQ(Bottom(layout.control(kUnitsBox)), Bottom(layout.control(kPixels)) + 1);
  EXPECT_EQ(Bottom(layout.control(kPaperBox)), Bottom(layout.control(kUnitsBox)) + 1);
  EXPECT_EQ(layout.client().height, ClientCells(kSettings).height + 1);
  ExpectSound(layout);
}

TEST(DialogCells, ATallDialogGivesUpEmptyRowsToFitTheScreen) {
  // A terminal of 24 lines leaves 21 rows inside the frame, above the footer.
  for (int rows : {21, 19, 17}) {
    const DialogCells layout(kSettings, rows);
    EXPECT_LE(layout.client().height, rows) << rows;
    ExpectSound(layout);
  }
  // Room enough: nothing moves but the mended frames.
  const DialogCells roomy(kSettings, 40);
  EXPECT_EQ(roomy.client().height, ClientCells(kSettings).height + 1);
  EXPECT_EQ(roomy.control(kBottomEdit).row, ControlCells(kSettingsFrames[kBottomEdit]).row + 1);
  // Too small for every control: as small as it goes, still in order.
  const DialogCells tiny(kSettings, 5);
  ExpectSound(tiny);
  EXPECT_EQ(tiny.control(kPrecisionBox).row, 0);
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
  EXPECT_EQ(CharacterCount("existing\xC2\xA3\xC2\xAC"), 10);
}

TEST(CellLayout, WideCharactersTakeTwoColumns) {
  EXPECT_EQ(CharacterCount("用紙A4"), 4);
  EXPECT_EQ(Columns("用紙A4"), 6);
  EXPECT_EQ(FitColumns("用紙A4", 3), "用");  // half a character does not show
  EXPECT_EQ(FitColumns("用紙A4", 5), "用紙A");
  EXPECT_EQ(Characters("用紙A4", 1, 2), "紙A");
  // A field of 6 columns keeps one for the caret: the caret after 用紙A4
  // shows 紙A4 (five columns) and the caret.
  EXPECT_EQ(FirstShown("用紙A4", 4, 6), 1);
  EXPECT_EQ(FirstShown("用紙A4", 1, 6), 0);
  EXPECT_EQ(FirstShown("abcdefgh", 8, 6), 3);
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
