// The driver settings dialog, opened through ShowProperties as the host does.
#include <gtest/gtest.h>

#include "tests/dialogs/DialogTestSupport.h"

namespace tarvo::testing {
namespace {

using namespace tarvo::dialogs;
using framework::HeadlessDialog;

// Only the address matters: tests pass it as the parent and compare it with the owners reported by
// the dialog and its message boxes.
unsigned char parentWindow;  // stands in for the host's window

// Fixture for tests that drive the settings dialog by script. A test prepares settings and papers
// first, since the dialog reads them on opening, then calls Open, and afterwards checks what was
// written to the settings.
class SettingsDialog : public DialogTest {
 protected:
  /// Opens the dialog with the script; ShowProperties answers 1 every time.
  void Open(framework::HeadlessFrontEnd::Script script) {
    // The script must be queued before ShowProperties, because the dialog is modal and runs the
    // script inside that call.
    frontEnd.ExpectDialog(std::move(script));
    EXPECT_EQ(driver->ShowProperties(&parentWindow), 1);
    // Without this check a dialog that never opened would pass unnoticed, as the expectations
    // inside the script would simply not run.
    EXPECT_EQ(frontEnd.PendingScripts(), 0u);
  }
};

TEST_F(SettingsDialog, OpensOnTheSettingsPaperAndShowsItsSizeAndMargins) {
  Open([](HeadlessDialog& d) {
    EXPECT_EQ(d.TemplateId(), kDriverSettingsDialog);
    EXPECT_EQ(d.surface().Owner(), &parentWindow);
    EXPECT_EQ(d.Items(kIdPaperSize), (std::vector<std::string>{"A3", "A4", "A5"}));
    EXPECT_EQ(d.Text(kIdPaperSize), "A4");
    EXPECT_EQ(d.Text(kIdWidth), "210");
    EXPECT_EQ(d.Text(kIdHeight), "297");
    EXPECT_EQ(d.Text(kIdTopMargin), "178");
    EXPECT_EQ(d.Text(kIdBottomMargin), "178");
    EXPECT_EQ(d.Text(kIdLeftMargin), "58");
    EXPECT_EQ(d.Text(kIdRightMargin), "58");
    EXPECT_EQ(d.Text(kIdPrecision), "0.01");
    EXPECT_TRUE(d.Checked(kIdMetric));
    EXPECT_FALSE(d.Checked(kIdEnglish));
    // The size and margin fields cannot be typed into. They change through the paper list, the
    // unit buttons and the margin up-downs.
    for (int id :
         {kIdWidth, kIdHeight, kIdTopMargin, kIdBottomMargin, kIdLeftMargin, kIdRightMargin})
      EXPECT_FALSE(d.Enabled(id)) << id;
    EXPECT_FALSE(d.Visible(kIdResolution));
    // This is the range of the controls themselves. The dialog sets a tighter limit from the
    // paper's size, which the up-down test below exercises.
    for (int id : {kIdTopSpin, kIdBottomSpin, kIdLeftSpin, kIdRightSpin})
      EXPECT_EQ(d.Range(id), std::make_pair(0, 10000)) << id;
    EXPECT_EQ(d.FocusId(), framework::kIdOk);
    d.Escape();
  });
}

// Resolution in the settings -> precision shown, and what OK stores at 396,
// 58 and 64.
struct ResolutionCase {
  const char* name;
  // Value placed in the settings before the dialog opens.
  int32_t stored;
  const char* shown;
  // Full value expected after OK. Zero and negative input become 2540, while other values are kept
  // even when no list entry stands for them: 32766 shows as "0.1" yet is written back as 32766.
  int32_t written;
  // Value expected in both 16-bit fields. From 32767 upwards it is 0, so 32767 itself, though it
  // would fit, is already treated as too large.
  int16_t shortWritten;
};

class SettingsResolution : public SettingsDialog,
                           public ::testing::WithParamInterface<ResolutionCase> {};

// OK is pressed without touching the precision list, so this checks the round trip of the stored
// resolution and not of the text shown for it.
TEST_P(SettingsResolution, OpensOnThePrecisionAndOkWritesTheResolution) {
  const ResolutionCase& c = GetParam();
  SetInt32At(kResolution, c.stored);
  Open([&](HeadlessDialog& d) {
    EXPECT_EQ(d.Text(kIdPrecision), c.shown);
    d.Click(framework::kIdOk);
    EXPECT_TRUE(d.Ended());
    EXPECT_EQ(d.Result(), framework::kIdOk);
  });
  EXPECT_EQ(Int32At(kResolution), c.written);
  EXPECT_EQ(Int16At(kPrintQuality), c.shortWritten);
  EXPECT_EQ(Int16At(kYResolution), c.shortWritten);
  EXPECT_TRUE(frontEnd.Messages().empty());
}

// Precision is in millimetres per dot and resolution in dots per inch: 25.4 / 0.01 = 2540, 25.4 /
// 0.1 = 254 and 25.4 / 0.001 = 25400. The cases at 32766 and 32767 sit on either side of the limit
// for the 16-bit copies.
INSTANTIATE_TEST_SUITE_P(Stored, SettingsResolution,
                         ::testing::Values(ResolutionCase{"Zero", 0, "0.01", 2540, 2540},
                                           ResolutionCase{"Negative", -7, "0.01", 2540, 2540},
                                           ResolutionCase{"R254", 254, "0.1", 254, 254},
                                           ResolutionCase{"R25400", 25400, "0.001", 25400, 25400},
                                           ResolutionCase{"R32766", 32766, "0.1", 32766, 32766},
                                           ResolutionCase{"R32767", 32767, "0.1", 32767, 0},
                                           ResolutionCase{"R100000", 100000, "0.1", 100000, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsDialog, ChoosingAPrecisionWritesItsResolution) {
  Open([](HeadlessDialog& d) {
    EXPECT_EQ(d.Items(kIdPrecision), (std::vector<std::string>{"0.001", "0.01", "0.1"}));
    ASSERT_TRUE(d.SelectText(kIdPrecision, "0.001"));
    // Enter acts as the OK button here, so the choice is written to the settings.
    d.Enter();
  });
  EXPECT_EQ(Int32At(kResolution), 25400);
  EXPECT_EQ(Int16At(kPrintQuality), 25400);
  EXPECT_EQ(Int16At(kYResolution), 25400);
}

// A stored 5 is displayed as "0.1" but still counts as 5 when OK checks it. Each press brings the
// message again and leaves the dialog open, so Cancel is the way out used here.
TEST_F(SettingsDialog, ResolutionBelowTenIsRefusedAtEveryOk) {
  SetInt32At(kResolution, 5);
  // Copied after the 5 is stored, so the comparison at the end expects that value to survive as
  // well.
  const std::vector<unsigned char> before = SettingsCopy();
  Open([&](HeadlessDialog& d) {
    EXPECT_EQ(d.Text(kIdPrecision), "0.1");
    d.Click(framework::kIdOk);
    EXPECT_FALSE(d.Ended());
    d.Click(framework::kIdOk);
    EXPECT_FALSE(d.Ended());
    d.Click(framework::kIdCancel);
    EXPECT_EQ(d.Result(), framework::kIdCancel);
  });
  EXPECT_EQ(SettingsCopy(), before);
  ASSERT_EQ(frontEnd.Messages().size(), 2u);
  EXPECT_EQ(frontEnd.Messages()[0].text, "Resolution only can be set between 10~25400000000");
  EXPECT_EQ(frontEnd.Messages()[1].text, frontEnd.Messages()[0].text);
  // The message box must have an owner, and it must not be the host's window, which is the parent
  // of the settings dialog and not of the box.
  EXPECT_NE(frontEnd.Messages()[0].owner, nullptr);
  EXPECT_NE(frontEnd.Messages()[0].owner, &parentWindow);
}

TEST_F(SettingsDialog, ChoosingAPrecisionAfterARefusedResolutionLetsOkThrough) {
  SetInt32At(kResolution, 5);
  Open([](HeadlessDialog& d) {
    d.Click(framework::kIdOk);
    // "0.1" is already the text shown, yet choosing it counts as a choice and replaces the refused
    // 5 with 254.
    ASSERT_TRUE(d.SelectText(kIdPrecision, "0.1"));
    d.Click(framework::kIdOk);
    EXPECT_EQ(d.Result(), framework::kIdOk);
  });
  EXPECT_EQ(frontEnd.Messages().size(), 1u);
  EXPECT_EQ(Int32At(kResolution), 254);
}

TEST_F(SettingsDialog, OkWritesThePaperAndRefreshesItsGeometry) {
  // The flags start non-zero so that their reset to 0 can be seen. The colour gets a distinctive
  // value because it must come through the refresh unchanged.
  SetInt32At(kColour, 0x00123456);
  SetInt32At(kFirstFlag, 7);
  SetInt32At(kSecondFlag, 8);
  Open([](HeadlessDialog& d) {
    ASSERT_TRUE(d.SelectText(kIdPaperSize, "A3"));
    EXPECT_EQ(d.Text(kIdWidth), "297");
    EXPECT_EQ(d.Text(kIdHeight), "420");
    EXPECT_EQ(d.Text(kIdTopMargin), "10");
    EXPECT_EQ(d.Text(kIdBottomMargin), "20");
    EXPECT_EQ(d.Text(kIdLeftMargin), "30");
    EXPECT_EQ(d.Text(kIdRightMargin), "40");
    d.Click(framework::kIdOk);
  });
  EXPECT_EQ(Int16At(kPaperCode), 8);
  EXPECT_EQ(Int16At(kOrientation), 1);
  EXPECT_EQ(Int32At(kAppliedCode), 8);
  EXPECT_EQ(Int16At(kAppliedPaperSize), 8);  // the refresh copied the head
  // Sizes are stored in tenths of a millimetre and shown in whole ones: 297 on screen is 2970
  // here. Margins are shown and stored as the same number.
  EXPECT_EQ(Int32At(kWidth), 2970);
  EXPECT_EQ(Int32At(kHeight), 4200);
  EXPECT_EQ(Int32At(kLeft), 30);
  EXPECT_EQ(Int32At(kTop), 10);
  EXPECT_EQ(Int32At(kRight), 40);
  EXPECT_EQ(Int32At(kBottom), 20);
  EXPECT_EQ(Int32At(kFirstFlag), 0);
  EXPECT_EQ(Int32At(kSecondFlag), 0);
  EXPECT_EQ(static_cast<uint32_t>(Int32At(kColour)), 0x00123456u);
}

// The paper record is kept in portrait, so A3's 2970 by 4200 comes out as 4200 by 2970. Its four
// margins all differ, which lets the checks below tell each side from the others.
TEST_F(SettingsDialog, LandscapeSettingsStayLandscapeAndAreRotatedByTheRefresh) {
  SetInt16At(kOrientation, 2);
  SetInt16At(kPaperCode, 8);
  Open([](HeadlessDialog& d) {
    EXPECT_EQ(d.Text(kIdPaperSize), "A3");
    d.Click(framework::kIdOk);
  });
  EXPECT_EQ(Int16At(kOrientation), 2);
  EXPECT_EQ(Int32At(kWidth), 4200);
  EXPECT_EQ(Int32At(kHeight), 2970);
  EXPECT_EQ(Int32At(kLeft), 10);    // the record's top
  EXPECT_EQ(Int32At(kRight), 20);   // its bottom
  EXPECT_EQ(Int32At(kTop), 40);     // its right
  EXPECT_EQ(Int32At(kBottom), 30);  // its left
}

TEST_F(SettingsDialog, AnUnknownPaperCodeOpensOnTheFirstPaperInPortrait) {
  // No paper in the list has code 77. Orientation is set to 2 so that the fall back to portrait
  // shows up as a change to 1; with a known code, as in the test above, the 2 is kept.
  SetInt16At(kPaperCode, 77);
  SetInt16At(kOrientation, 2);
  Open([](HeadlessDialog& d) {
    EXPECT_EQ(d.Text(kIdPaperSize), "A3");
    d.Click(framework::kIdOk);
  });
  EXPECT_EQ(Int16At(kPaperCode), 8);
  EXPECT_EQ(Int16At(kOrientation), 1);
}

// Changes made in the dialog stay there until OK. Both ways of leaving are tried after changing
// selections, and the whole settings block is compared, so a stray write to any field would be
// caught.
TEST_F(SettingsDialog, CancelAndEscapeLeaveTheSettingsUntouched) {
  const std::vector<unsigned char> before = SettingsCopy();
  Open([](HeadlessDialog& d) {
    ASSERT_TRUE(d.SelectText(kIdPaperSize, "A5"));
    ASSERT_TRUE(d.SelectText(kIdPrecision, "0.001"));
    d.Click(framework::kIdCancel);
  });
  Open([](HeadlessDialog& d) {
    ASSERT_TRUE(d.SelectText(kIdPaperSize, "A5"));
    d.Escape();
    EXPECT_EQ(d.Result(), framework::kIdCancel);
  });
  EXPECT_EQ(SettingsCopy(), before);
}

TEST_F(SettingsDialog, WithoutAFrontEndTheDialogEndsCancelled) {
  const std::vector<unsigned char> before = SettingsCopy();
  // Open is not used because no script is to be queued. The dialog is still recorded as shown, and
  // the call answers 1 even with a null parent.
  EXPECT_EQ(driver->ShowProperties(nullptr), 1);
  EXPECT_EQ(frontEnd.DialogsShown(), std::vector<int>{kDriverSettingsDialog});
  EXPECT_EQ(SettingsCopy(), before);
}

TEST_F(SettingsDialog, AnEmptyPaperListLeavesTheSettingsAndClosesOnOk) {
  // The list must be emptied before the dialog opens. With nothing selected, OK closes without a
  // message and writes nothing at all, not even the resolution.
  WritePapers({});
  const std::vector<unsigned char> before = SettingsCopy();
  Open([](HeadlessDialog& d) {
    EXPECT_TRUE(d.Items(kIdPaperSize).empty());
    EXPECT_EQ(d.Selection(kIdPaperSize), -1);
    d.Click(framework::kIdOk);
    EXPECT_TRUE(d.Ended());
  });
  EXPECT_EQ(SettingsCopy(), before);
  EXPECT_TRUE(frontEnd.Messages().empty());
}

TEST_F(SettingsDialog, MarginUpDownsStopAtZeroAndAtThePaperButOkStoresThePapersMargins) {
  // Top margin at the paper's height, right margin at its width.
  WritePapers({Paper(70, "Edge", 100, 50, 50, 0, 0, 100)});
  // The paper is 100 wide and 50 high in tenths, so its top margin of 50 and right margin of 100
  // already sit at their limits, while bottom and left sit at 0. The first step on each up-down
  // therefore has no effect.
  SetInt16At(kPaperCode, 70);
  Open([](HeadlessDialog& d) {
    d.Spin(kIdTopSpin, +1);
    EXPECT_EQ(d.Text(kIdTopMargin), "50");
    d.Spin(kIdRightSpin, +1);
    EXPECT_EQ(d.Text(kIdRightMargin), "100");
    d.Spin(kIdBottomSpin, -1);
    EXPECT_EQ(d.Text(kIdBottomMargin), "0");
    d.Spin(kIdLeftSpin, -1);
    EXPECT_EQ(d.Text(kIdLeftMargin), "0");
    // Two steps down from 50 give 48, showing that the refused step up left nothing behind.
    d.Spin(kIdTopSpin, -1);
    d.Spin(kIdTopSpin, -1);
    EXPECT_EQ(d.Text(kIdTopMargin), "48");
    d.Spin(kIdLeftSpin, +1);
    EXPECT_EQ(d.Text(kIdLeftMargin), "1");
    EXPECT_EQ(d.Position(kIdLeftSpin), 1);  // the control itself stepped too
    d.Click(framework::kIdOk);
  });
  // The fields showed 48 for top and 1 for left when OK was pressed, but the stored values are the
  // paper record's own, 50 and 0.
  EXPECT_EQ(Int32At(kTop), 50);
  EXPECT_EQ(Int32At(kBottom), 0);
  EXPECT_EQ(Int32At(kLeft), 0);
  EXPECT_EQ(Int32At(kRight), 100);
}

TEST_F(SettingsDialog, UnitButtonsShowTheSizeInInchesAndPixels) {
  Open([](HeadlessDialog& d) {
    d.Click(kIdEnglish);
    EXPECT_TRUE(d.Checked(kIdEnglish));
    EXPECT_FALSE(d.Checked(kIdMetric));
    EXPECT_EQ(d.Text(kIdWidthUnit), "inch");
    EXPECT_EQ(d.Text(kIdHeightUnit), "inch");
    // 210 / 25.4 and 297 / 25.4, shown with six significant digits.
    EXPECT_EQ(d.Text(kIdWidth), "8.26772");
    EXPECT_EQ(d.Text(kIdHeight), "11.6929");

    d.Click(kIdPixels);
    EXPECT_EQ(d.Text(kIdWidthUnit), "pixel");
    EXPECT_EQ(d.Text(kIdWidth), "21000");  // resolution 2540
    EXPECT_EQ(d.Text(kIdHeight), "29700");
    // Changing the precision while pixels are shown recomputes the size at once, without another
    // click on the unit button: 210 / 25.4 * 254 = 2100.
    ASSERT_TRUE(d.SelectText(kIdPrecision, "0.1"));
    EXPECT_EQ(d.Text(kIdWidth), "2100");  // recomputed at 254
    EXPECT_EQ(d.Text(kIdHeight), "2970");

    d.Click(kIdMetric);
    EXPECT_EQ(d.Text(kIdWidthUnit), "mm");
    EXPECT_EQ(d.Text(kIdWidth), "210");
    d.Escape();
  });
}

// Choosing a paper puts both the size and the unit labels back to millimetres, whichever unit
// button is checked. A reload after the custom paper dialog behaves differently, as tested further
// down.
TEST_F(SettingsDialog, AnotherPaperAfterEnglishShowsMillimetresAgain) {
  Open([](HeadlessDialog& d) {
    d.Click(kIdEnglish);
    ASSERT_TRUE(d.SelectText(kIdPaperSize, "A5"));
    EXPECT_EQ(d.Text(kIdWidthUnit), "mm");
    EXPECT_EQ(d.Text(kIdHeightUnit), "mm");
    EXPECT_EQ(d.Text(kIdWidth), "148");
    EXPECT_EQ(d.Text(kIdHeight), "210");
    EXPECT_TRUE(d.Checked(kIdEnglish));  // the buttons keep their state
    d.Escape();
  });
}

TEST_F(SettingsDialog, CustomizedPaperOpensOnTheSelectedPaperAndReloadsOnOk) {
  Open([&](HeadlessDialog& d) {
    ASSERT_TRUE(d.SelectText(kIdPaperSize, "A5"));
    // Queued from inside the outer script, just before the click that opens the second dialog.
    // That dialog runs to its end within the click, so the references captured here are still
    // valid.
    frontEnd.ExpectDialog([&](HeadlessDialog& paper) {
      EXPECT_EQ(paper.TemplateId(), kCustomPaperDialog);
      EXPECT_EQ(paper.surface().Owner(), d.surface().Handle());  // owned by the settings dialog
      EXPECT_EQ(paper.Text(kIdPaperName), "A5");
      paper.Type(kIdPaperName, "Poster");
      paper.Type(kIdAreaWidthEdit, "500");
      paper.Type(kIdAreaLengthEdit, "700");
      paper.Click(framework::kIdOk);
      EXPECT_EQ(paper.Result(), framework::kIdOk);
    });
    d.Click(kIdCustomizedPaper);
    EXPECT_FALSE(d.Ended());
    // The name typed as "Poster" is listed with "Custom" in front. The reloaded list also selects
    // the new paper, so the following OK applies it.
    EXPECT_EQ(d.Items(kIdPaperSize), (std::vector<std::string>{"A3", "A4", "A5", "CustomPoster"}));
    EXPECT_EQ(d.Text(kIdPaperSize), "CustomPoster");
    EXPECT_EQ(d.Text(kIdWidth), "500");
    d.Click(framework::kIdOk);
  });
  EXPECT_EQ(frontEnd.DialogsShown(), (std::vector<int>{kDriverSettingsDialog, kCustomPaperDialog}));
  // The new paper was given code 650, and its 500 by 700 millimetres are stored in tenths as 5000
  // by 7000.
  EXPECT_EQ(Int16At(kPaperCode), 650);
  EXPECT_EQ(Int32At(kWidth), 5000);
  EXPECT_EQ(Int32At(kHeight), 7000);
}

TEST_F(SettingsDialog, AListReloadedAfterTheCustomPaperDialogShowsTheUnitsOfTheLabels) {
  Open([&](HeadlessDialog& d) {
    d.Click(kIdEnglish);
    // The paper dialog is confirmed without edits, which is enough to reload the list. Unlike a
    // choice made in the list, the reload keeps inches in both labels and sizes.
    frontEnd.ExpectDialog([](HeadlessDialog& paper) { paper.Click(framework::kIdOk); });
    d.Click(kIdCustomizedPaper);
    EXPECT_EQ(d.Text(kIdPaperSize), "A4");
    EXPECT_EQ(d.Text(kIdWidthUnit), "inch");
    EXPECT_EQ(d.Text(kIdWidth), "8.26772");
    d.Escape();
  });
}

TEST_F(SettingsDialog, CustomizedPaperCancelledKeepsTheList) {
  Open([&](HeadlessDialog& d) {
    frontEnd.ExpectDialog([](HeadlessDialog& paper) { paper.Escape(); });
    d.Click(kIdCustomizedPaper);
    EXPECT_EQ(d.Text(kIdPaperSize), "A4");
    d.Escape();
  });
  // The stored papers are read back as well, since the list on screen alone would not show a paper
  // saved by mistake.
  EXPECT_EQ(ReadPapers().size(), 3u);
}

}  // namespace
}  // namespace tarvo::testing
