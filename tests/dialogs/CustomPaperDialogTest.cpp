// The custom paper dialog on the paper file of a temporary host folder.
#include <gtest/gtest.h>

#include "dialogs/CustomPaperSizeDlg.h"
#include "dialogs/FormatOneDecimal.h"
#include "framework/ModuleState.h"
#include "tests/dialogs/DialogTestSupport.h"

namespace tarvo::testing {
namespace {

using namespace tarvo::dialogs;
using framework::HeadlessDialog;

// Drives the custom paper dialog with scripted input and compares the fields it shows, the
// messages it raises, the code it returns and the paper file it leaves behind. A test may first
// replace the standard list with WritePapers, then calls Run, whose script acts as the user while
// the dialog is modal, and afterwards reads the file back. Sizes are stored in tenths of a
// millimetre with margins in the order top, bottom, left, right, while the dialog shows
// millimetres and the printable area instead of the whole sheet. Paper size and area therefore
// differ by the margins throughout the expected values.
class CustomPaperDialog : public DialogTest {
 protected:
  /// Runs the dialog on the paper of that code; its result.
  int Run(int32_t code, framework::HeadlessFrontEnd::Script script) {
    framework::ModuleStateScope state(DriverModuleState());
    CCustomPaperSizeDlg dialog(PaperFile(), nullptr);
    dialog.SetCurrentPaperCode(code);
    // The script must be queued before DoModal, which plays it and returns only when the dialog is
    // over.
    frontEnd.ExpectDialog(std::move(script));
    PaperWrites::completed = 0;  // count the dialog's writes only
    int result = dialog.DoModal();
    returnedCode = dialog.GetSelectedPaperCode();
    return result;
  }
  // Names come from the file and not from the dialog's list, so they show what was really saved.
  std::vector<std::string> PaperNames() const {
    std::vector<std::string> names;
    for (const PaperSize& paper : ReadPapers()) names.push_back(NameOf(paper));
    return names;
  }

  // Starts at -2, which no test expects, so a Run that never got its code cannot pass for a
  // result.
  int32_t returnedCode = -2;
};

// Compares every byte of the records, including the name buffer behind its terminator, so
// leftovers there count as a difference.
bool SamePaper(const PaperSize& a, const PaperSize& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// A4 is stored as 2100 × 2970 with margins 178, 178, 58, 58. The area is what they leave: 210 -
// 5.8 - 5.8 = 198.4 wide and 297 - 17.8 - 17.8 = 261.4 long.
TEST_F(CustomPaperDialog, OpensOnTheCurrentPaperWithItsValuesInMillimetres) {
  Run(9, [](HeadlessDialog& d) {
    EXPECT_EQ(d.Items(kIdPaperName), (std::vector<std::string>{"A3", "A4", "A5"}));
    EXPECT_EQ(d.Selection(kIdPaperName), 1);
    EXPECT_EQ(d.Text(kIdPaperName), "A4");
    EXPECT_EQ(d.Text(kIdLeftEdit), "5.8");
    EXPECT_EQ(d.Text(kIdRightEdit), "5.8");
    EXPECT_EQ(d.Text(kIdTopEdit), "17.8");
    EXPECT_EQ(d.Text(kIdBottomEdit), "17.8");
    EXPECT_EQ(d.Text(kIdAreaWidthEdit), "198.4");
    EXPECT_EQ(d.Text(kIdAreaLengthEdit), "261.4");
    for (int id : {kIdLeftSpinner, kIdTopSpinner, kIdRightSpinner, kIdBottomSpinner})
      EXPECT_EQ(d.Range(id), std::make_pair(0, 200)) << id;
    EXPECT_EQ(d.Range(kIdAreaWidthSpinner), std::make_pair(1, 32767));
    EXPECT_EQ(d.Range(kIdAreaLengthSpinner), std::make_pair(1, 32767));
    // Choosing a list entry reloads the fields. A3 has four different margins, so a swapped pair
    // would show; its area is 297 - 3 - 4 = 290 by 420 - 1 - 2 = 417.
    ASSERT_TRUE(d.SelectText(kIdPaperName, "A3"));
    EXPECT_EQ(d.Text(kIdLeftEdit), "3");
    EXPECT_EQ(d.Text(kIdRightEdit), "4");
    EXPECT_EQ(d.Text(kIdTopEdit), "1");
    EXPECT_EQ(d.Text(kIdBottomEdit), "2");
    EXPECT_EQ(d.Text(kIdAreaWidthEdit), "290");
    EXPECT_EQ(d.Text(kIdAreaLengthEdit), "417");
    d.Escape();
  });
}

// No record has code -1, so the dialog falls back to the first entry of the list.
TEST_F(CustomPaperDialog, AnUnknownCodeOpensOnTheFirstPaper) {
  Run(-1, [](HeadlessDialog& d) {
    EXPECT_EQ(d.Text(kIdPaperName), "A3");
    d.Escape();
  });
}

// Values at and beyond the bounds of the OK checks.
struct BoundCase {
  const char* name;
  // The field that gets the text, and that must hold the focus after a refusal.
  int edit;
  const char* text;
  const char* message;  // null: accepted
};

// Both texts are compared whole with what the dialog shows, so they must match it letter for
// letter.
constexpr const char* kMarginMessage = "Please enter an positive integer between 0~200";
constexpr const char* kAreaMessage = "Please enter an positive integer between 1~32767";

class CustomPaperBounds : public CustomPaperDialog,
                          public ::testing::WithParamInterface<BoundCase> {};

// A refused value leaves the dialog open with the focus on the field and its whole text selected,
// 0 to 5 for "200.1". An accepted one differs from A4's own value, so OK saves a copy and the file
// grows from three papers to four.
TEST_P(CustomPaperBounds, OkChecksTheValue) {
  const BoundCase& c = GetParam();
  int result = Run(9, [&](HeadlessDialog& d) {
    d.Type(c.edit, c.text);
    d.Click(framework::kIdOk);
    if (c.message != nullptr) {
      EXPECT_FALSE(d.Ended());
      EXPECT_EQ(d.FocusId(), c.edit);
      EXPECT_EQ(d.EditSelection(c.edit),
                std::make_pair(0, static_cast<int>(std::string(c.text).size())));
      // The refusal keeps the dialog open, so the script has to leave it by Escape, which gives
      // kIdCancel.
      d.Escape();
    }
  });
  if (c.message == nullptr) {
    EXPECT_EQ(result, framework::kIdOk);
    EXPECT_TRUE(frontEnd.Messages().empty());
    EXPECT_EQ(PaperNames(), (std::vector<std::string>{"A3", "A4", "A5", "CustomA4"}));
  } else {
    EXPECT_EQ(result, framework::kIdCancel);
    EXPECT_EQ(frontEnd.MessageTexts(), std::vector<std::string>{c.message});
    EXPECT_EQ(ReadPapers().size(), 3u);
  }
}

// Both ends of each range belong to it. 200.1 and -0.5 show that the check sees the fraction: cut
// to whole numbers, they would pass as 200 and 0.
INSTANTIATE_TEST_SUITE_P(
    Values, CustomPaperBounds,
    ::testing::Values(BoundCase{"Margin200", kIdTopEdit, "200", nullptr},
                      BoundCase{"Margin200_1", kIdTopEdit, "200.1", kMarginMessage},
                      BoundCase{"NegativeMargin", kIdBottomEdit, "-0.5", kMarginMessage},
                      BoundCase{"Margin0", kIdLeftEdit, "0", nullptr},
                      BoundCase{"Margin201", kIdRightEdit, "201", kMarginMessage},
                      BoundCase{"Width32767", kIdAreaWidthEdit, "32767", nullptr},
                      BoundCase{"Width32768", kIdAreaWidthEdit, "32768", kAreaMessage},
                      BoundCase{"Width0", kIdAreaWidthEdit, "0", kAreaMessage},
                      BoundCase{"Length0", kIdAreaLengthEdit, "0", kAreaMessage},
                      BoundCase{"NegativeLength", kIdAreaLengthEdit, "-3", kAreaMessage}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CustomPaperDialog, TheAreaMessageNamesItsUpperBound) {
  Run(9, [](HeadlessDialog& d) {
    d.Type(kIdAreaLengthEdit, "40000");
    d.Click(framework::kIdOk);
    d.Escape();
  });
  EXPECT_EQ(frontEnd.MessageTexts(), std::vector<std::string>{kAreaMessage});
}

// Each OK stops at the first value that fails, so three wrong fields take three clicks. They are
// typed in the reverse of the order checked, so the focus cannot just follow the typing.
TEST_F(CustomPaperDialog, MarginsAreCheckedTopBottomLeftRightThenTheArea) {
  Run(9, [](HeadlessDialog& d) {
    d.Type(kIdAreaWidthEdit, "0");
    d.Type(kIdLeftEdit, "300");
    d.Type(kIdBottomEdit, "300");
    d.Click(framework::kIdOk);
    EXPECT_EQ(d.FocusId(), kIdBottomEdit);
    d.Type(kIdBottomEdit, "3");
    d.Click(framework::kIdOk);
    EXPECT_EQ(d.FocusId(), kIdLeftEdit);
    d.Type(kIdLeftEdit, "3");
    d.Click(framework::kIdOk);
    EXPECT_EQ(d.FocusId(), kIdAreaWidthEdit);
    d.Escape();
  });
  EXPECT_EQ(frontEnd.MessageTexts(),
            (std::vector<std::string>{kMarginMessage, kMarginMessage, kAreaMessage}));
}

// Text that is no number fails while the fields are being read, before the range check, and so
// brings a different message from a margin out of range.
TEST_F(CustomPaperDialog, UnreadableNumberIsReportedByTheDataExchange) {
  int result = Run(9, [](HeadlessDialog& d) {
    d.Type(kIdTopEdit, "12mm");
    d.Click(framework::kIdOk);
    EXPECT_FALSE(d.Ended());
    EXPECT_EQ(d.FocusId(), kIdTopEdit);
    d.Escape();
  });
  EXPECT_EQ(result, framework::kIdCancel);
  EXPECT_EQ(frontEnd.MessageTexts(), std::vector<std::string>{"Please enter a number."});
}

TEST_F(CustomPaperDialog, ChangingAStandardPaperSavesACustomCopyWithTheFirstFreeCode) {
  const std::vector<PaperSize> before = ReadPapers();
  int result = Run(9, [](HeadlessDialog& d) {
    // One step is a whole millimetre, added to 17.8 with the fraction kept.
    d.Spin(kIdTopSpinner, +1);
    EXPECT_EQ(d.Text(kIdTopEdit), "18.8");
    d.Click(framework::kIdOk);
  });
  EXPECT_EQ(result, framework::kIdOk);
  EXPECT_EQ(returnedCode, 650);
  std::vector<PaperSize> after = ReadPapers();
  ASSERT_EQ(after.size(), 4u);
  for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(SamePaper(after[i], before[i])) << i;
  // The area keeps its length, so the wider top margin lengthens the sheet: 188 + 178 + 2614 =
  // 2980. The name gains the prefix Custom, and A4 itself stays untouched.
  EXPECT_TRUE(SamePaper(after[3], Paper(650, "CustomA4", 2100, 2980, 188, 178, 58, 58)));
}

// Codes are tried upwards from 650. With 650, 651 and 653 taken the gap at 652 is used, not the
// number after the highest.
TEST_F(CustomPaperDialog, NewCodesSkipTheCodesInUse) {
  std::vector<PaperSize> papers = StandardPapers();
  papers.push_back(Paper(650, "Mine", 1000, 1000, 0, 0, 0, 0));
  papers.push_back(Paper(651, "Yours", 1000, 1000, 0, 0, 0, 0));
  papers.push_back(Paper(653, "Theirs", 1000, 1000, 0, 0, 0, 0));
  WritePapers(papers);
  Run(11, [](HeadlessDialog& d) {
    d.Type(kIdLeftEdit, "1");
    d.Click(framework::kIdOk);
  });
  EXPECT_EQ(returnedCode, 652);
  std::vector<PaperSize> after = ReadPapers();
  ASSERT_EQ(after.size(), 7u);
  // The left margin of 1 mm adds to an unchanged area: 1480 + 10 = 1490.
  EXPECT_TRUE(SamePaper(after[6], Paper(652, "CustomA5", 1490, 2100, 0, 0, 10, 0)));
}

// A paper that is already custom keeps its code and name, gets no second prefix and is written
// once.
TEST_F(CustomPaperDialog, ChangingACustomPaperUpdatesItInPlace) {
  std::vector<PaperSize> papers = StandardPapers();
  papers.push_back(Paper(700, "CustomA4", 2100, 2980, 188, 178, 58, 58));
  WritePapers(papers);
  Run(700, [](HeadlessDialog& d) {
    EXPECT_EQ(d.Text(kIdPaperName), "CustomA4");
    d.Type(kIdAreaWidthEdit, "200");
    d.Type(kIdBottomEdit, "20");
    d.Click(framework::kIdOk);
  });
  EXPECT_EQ(returnedCode, 700);
  EXPECT_EQ(PaperWrites::completed, 1);
  std::vector<PaperSize> after = ReadPapers();
  ASSERT_EQ(after.size(), 4u);
  // Width is 2000 + 58 + 58 = 2116. The area length stays 2614, so the length is 2614 + 188 + 200
  // = 3002.
  EXPECT_TRUE(SamePaper(after[3], Paper(700, "CustomA4", 2116, 3002, 188, 200, 58, 58)));
}

TEST_F(CustomPaperDialog, OkWithoutChangesWritesNothingAndReturnsThePapersCode) {
  int result = Run(8, [](HeadlessDialog& d) { d.Click(framework::kIdOk); });
  EXPECT_EQ(result, framework::kIdOk);
  EXPECT_EQ(returnedCode, 8);
  EXPECT_EQ(PaperWrites::completed, 0);
  EXPECT_EQ(ReadPapers().size(), 3u);
}

// Values are compared in stored tenths: 17.84 mm rounds to 178, the value already there, and the
// blanks around 5.8 do not count.
TEST_F(CustomPaperDialog, ChangesBelowHalfATenthCountAsUnchanged) {
  Run(9, [](HeadlessDialog& d) {
    d.Type(kIdTopEdit, "17.84");
    d.Type(kIdLeftEdit, " 5.8 ");
    d.Click(framework::kIdOk);
  });
  EXPECT_EQ(returnedCode, 9);
  EXPECT_EQ(PaperWrites::completed, 0);
}

TEST_F(CustomPaperDialog, ANameDifferingInLetterCaseFindsThePaper) {
  std::vector<PaperSize> papers = StandardPapers();
  papers.push_back(Paper(700, "CustomBig", 5000, 5000, 0, 0, 0, 0));
  WritePapers(papers);
  Run(9, [](HeadlessDialog& d) {
    // Typing a name, unlike choosing it from the list, loads no values, so the fields still hold
    // A4's when OK is pressed.
    d.Type(kIdPaperName, "  custombig ");
    d.Click(framework::kIdOk);
  });
  EXPECT_EQ(returnedCode, 700);
  std::vector<PaperSize> after = ReadPapers();
  ASSERT_EQ(after.size(), 4u);
  // The record keeps its name and takes the values shown for A4.
  EXPECT_TRUE(SamePaper(after[3], Paper(700, "CustomBig", 2100, 2970, 178, 178, 58, 58)));
}

// Blanks around a name are dropped before it is checked, so three blanks count as empty. The limit
// of 50 applies to the typed name; the prefix comes on top, giving 6 + 50 = 56 characters in the
// file.
TEST_F(CustomPaperDialog, NameLengthAndEmptyNameAreRefused) {
  const std::string fifty(50, 'n');
  Run(9, [&](HeadlessDialog& d) {
    d.Type(kIdPaperName, fifty + "x");
    d.Click(framework::kIdOk);
    EXPECT_EQ(d.FocusId(), kIdPaperName);
    d.Type(kIdPaperName, "   ");
    d.Click(framework::kIdOk);
    EXPECT_FALSE(d.Ended());
    d.Type(kIdPaperName, fifty);
    d.Type(kIdTopEdit, "1");
    d.Click(framework::kIdOk);
    EXPECT_TRUE(d.Ended());
  });
  EXPECT_EQ(frontEnd.MessageTexts(), (std::vector<std::string>{"Paper name can not be too long",
                                                               "Paper name can not be null"}));
  std::vector<PaperSize> after = ReadPapers();
  ASSERT_EQ(after.size(), 4u);
  EXPECT_EQ(NameOf(after[3]), "Custom" + fifty);
  EXPECT_EQ(NameOf(after[3]).size(), 56u);
}

// A step starts from the text in the field, not from the last spinner position: 12.3 becomes 13.3.
// A result outside the range is set to the nearest bound, so 250 - 1 gives 200.
TEST_F(CustomPaperDialog, SpinsStopAtTheirBoundsAndStepFromTheTypedValue) {
  Run(9, [](HeadlessDialog& d) {
    d.Type(kIdTopEdit, "200");
    d.Spin(kIdTopSpinner, +1);
    EXPECT_EQ(d.Text(kIdTopEdit), "200");
    d.Type(kIdLeftEdit, "0");
    d.Spin(kIdLeftSpinner, -1);
    EXPECT_EQ(d.Text(kIdLeftEdit), "0");
    d.Type(kIdRightEdit, "12.3");
    d.Spin(kIdRightSpinner, +1);
    EXPECT_EQ(d.Text(kIdRightEdit), "13.3");
    d.Type(kIdBottomEdit, "250");  // beyond the range: stepping down clamps
    d.Spin(kIdBottomSpinner, -1);
    EXPECT_EQ(d.Text(kIdBottomEdit), "200");
    d.Type(kIdAreaWidthEdit, "32767");
    d.Spin(kIdAreaWidthSpinner, +1);
    EXPECT_EQ(d.Text(kIdAreaWidthEdit), "32767");
    d.Type(kIdAreaLengthEdit, "1");
    d.Spin(kIdAreaLengthSpinner, -1);
    EXPECT_EQ(d.Text(kIdAreaLengthEdit), "1");
    d.Escape();
  });
}

// The entry that moves up into the deleted place is selected and its values loaded, so OK returns
// A4's code 9 although the dialog opened on 8. After a delete only OK can close the dialog.
TEST_F(CustomPaperDialog, DeleteRemovesThePaperAndSelectsItsSuccessor) {
  Run(8, [](HeadlessDialog& d) {
    d.Click(kIdDelete);
    EXPECT_EQ(d.Items(kIdPaperName), (std::vector<std::string>{"A4", "A5"}));
    EXPECT_EQ(d.Text(kIdPaperName), "A4");
    EXPECT_EQ(d.Text(kIdTopEdit), "17.8");
    EXPECT_FALSE(d.Enabled(framework::kIdCancel));
    d.Escape();  // Cancel is disabled: nothing happens
    EXPECT_FALSE(d.Ended());
    d.Click(framework::kIdOk);
  });
  EXPECT_EQ(PaperNames(), (std::vector<std::string>{"A4", "A5"}));
  EXPECT_EQ(returnedCode, 9);
}

// A5 was at index 2 and nothing follows it, so the selection moves back to index 1.
TEST_F(CustomPaperDialog, DeletingTheLastEntrySelectsTheOneBefore) {
  Run(11, [](HeadlessDialog& d) {
    d.Click(kIdDelete);
    EXPECT_EQ(d.Selection(kIdPaperName), 1);
    EXPECT_EQ(d.Text(kIdPaperName), "A4");
    d.Click(framework::kIdOk);
  });
  EXPECT_EQ(PaperNames(), (std::vector<std::string>{"A3", "A4"}));
}

// The lower-case name still finds A4. No OK is pressed, so the one write comes from the Delete
// click itself.
TEST_F(CustomPaperDialog, DeletingTheOnlyEntryLeavesNothingSelected) {
  WritePapers({Paper(9, "A4", 2100, 2970, 178, 178, 58, 58)});
  Run(9, [](HeadlessDialog& d) {
    d.Type(kIdPaperName, "a4");
    d.Click(kIdDelete);
    EXPECT_TRUE(d.Items(kIdPaperName).empty());
    EXPECT_EQ(d.Selection(kIdPaperName), -1);
    EXPECT_EQ(d.Text(kIdTopEdit), "17.8");  // the values stay as they were
  });
  EXPECT_TRUE(ReadPapers().empty());
  EXPECT_EQ(PaperWrites::completed, 1);
}

TEST_F(CustomPaperDialog, DeletingAnUnknownNameShowsTheMessageAndStillDisablesCancel) {
  Run(9, [](HeadlessDialog& d) {
    d.Type(kIdPaperName, "B7");
    d.Click(kIdDelete);
    EXPECT_FALSE(d.Ended());
    EXPECT_FALSE(d.Enabled(framework::kIdCancel));
    d.Click(framework::kIdCancel);
    EXPECT_FALSE(d.Ended());
    // With B7 still in the name field OK would save a new paper; A4 with its own values leaves the
    // file alone.
    d.Type(kIdPaperName, "A4");
    d.Click(framework::kIdOk);
  });
  // The literal is split because the first letters of "can" are hex digits and would join the
  // escape \xAC.
  EXPECT_EQ(frontEnd.MessageTexts(),
            std::vector<std::string>{"Specified paper is not existing\xC2\xA3\xC2\xAC"
                                     "can not be deleted"});
  EXPECT_EQ(ReadPapers().size(), 3u);
  EXPECT_EQ(PaperWrites::completed, 0);
}

// A failed write of the paper file: message 4000, and how the dialog ends.
struct WriteFailureCase {
  const char* name;
  // The user's step that leads to a write; it must also end the dialog, as the test sends no
  // Escape.
  std::function<void(HeadlessDialog&)> action;
  int result;
};

class CustomPaperWriteFailure : public CustomPaperDialog,
                                public ::testing::WithParamInterface<WriteFailureCase> {};

TEST_P(CustomPaperWriteFailure, ShowsTheMessageAndKeepsTheFile) {
  std::vector<PaperSize> papers = StandardPapers();
  papers.push_back(Paper(700, "CustomA4", 2100, 2980, 188, 178, 58, 58));
  WritePapers(papers);
  // Set only after WritePapers, whose own write would otherwise fail too. SetUp clears it for the
  // next test.
  PaperWrites::fail = true;
  int result = Run(700, [&](HeadlessDialog& d) {
    GetParam().action(d);
    EXPECT_TRUE(d.Ended());
  });
  EXPECT_EQ(result, GetParam().result);
  EXPECT_EQ(frontEnd.MessageTexts(),
            std::vector<std::string>{"Fail to Modify paper config information"});
  EXPECT_EQ(ReadPapers().size(), 4u);
}

// The result depends on the action: a failed change of an existing paper still ends with kIdOk, a
// failed add or delete with kIdCancel.
INSTANTIATE_TEST_SUITE_P(
    Actions, CustomPaperWriteFailure,
    ::testing::Values(WriteFailureCase{"AddPaper",
                                       [](HeadlessDialog& d) {
                                         d.Type(kIdPaperName, "Fresh");
                                         d.Click(framework::kIdOk);
                                       },
                                       framework::kIdCancel},
                      WriteFailureCase{"ChangePaper",
                                       [](HeadlessDialog& d) {
                                         d.Type(kIdTopEdit, "3");
                                         d.Click(framework::kIdOk);
                                       },
                                       framework::kIdOk},
                      WriteFailureCase{"DeletePaper", [](HeadlessDialog& d) { d.Click(kIdDelete); },
                                       framework::kIdCancel}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CustomPaperDialog, AnEmptyFileStartsWithNoSelectionAndTakesANewPaper) {
  WritePapers({});
  Run(9, [](HeadlessDialog& d) {
    EXPECT_EQ(d.Selection(kIdPaperName), -1);
    EXPECT_EQ(d.Text(kIdAreaWidthEdit), "1");  // the members' initial values
    d.Type(kIdPaperName, "Card");
    d.Type(kIdAreaWidthEdit, "85");
    d.Type(kIdAreaLengthEdit, "54");
    d.Click(framework::kIdOk);
  });
  std::vector<PaperSize> after = ReadPapers();
  ASSERT_EQ(after.size(), 1u);
  // The margins were never typed and stay 0, so the sheet equals the area: 85 mm is stored as 850
  // and 54 mm as 540.
  EXPECT_TRUE(SamePaper(after[0], Paper(650, "CustomCard", 850, 540, 0, 0, 0, 0)));
}

// Halves round away from zero, so 0.05 gives 0.1, and a zero decimal is dropped, so 12.96 gives
// 13. The product 58 × 0.1f lies slightly above 5.8 and must not show its extra digits.
TEST_F(CustomPaperDialog, FormatOneDecimalRoundsToOneDecimal) {
  struct Case {
    double value;
    const char* text;
  };
  for (const Case& c :
       {Case{12.3, "12.3"}, Case{12.96, "13"}, Case{10, "10"}, Case{0, "0"},
        Case{58 * static_cast<double>(0.1f), "5.8"}, Case{0.04, "0"}, Case{0.05, "0.1"},
        Case{199.95, "200"}, Case{32767, "32767"}, Case{-0.3, "-0.3"}, Case{-12.96, "-13"}})
    EXPECT_EQ(FormatOneDecimal(c.value), c.text) << c.value;
}

}  // namespace
}  // namespace tarvo::testing
