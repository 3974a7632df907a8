// The dialog framework on a template of a test module: control models, data
// exchange, input through the front-end surface, module state.
#include <gtest/gtest.h>

#include "framework/Dialog.h"
#include "framework/HeadlessFrontEnd.h"
#include "framework/ModuleState.h"
#include "platform/Resources.h"

namespace tarvo::framework {
namespace {

using enum platform::ControlKind;

// The ids link the template rows below to the tests; kIdOk and kIdCancel are not among them
// because the framework defines those two.
constexpr int kNumber = 10, kCount = 11, kDigits = 12, kLocked = 13, kChoice = 14, kSpin = 15,
              kRadioA = 16, kRadioB = 17, kRadioC = 18, kApply = 19, kName = 20;

// The row order matters. The label has no id and takes no focus, so kNumber, the first edit, gets
// the initial focus. kStyleGroup starts a new radio group at A and again at C, which gives the
// groups {A, B} and {C}.
constexpr platform::ControlTemplate kControls[] = {
    {platform::kNoControlId, kStatic, "Number:", 0, 0, 30, 8, 0, 0},
    {kNumber, kEdit, "", 40, 0, 40, 14, 0, 0},
    {kCount, kEdit, "", 40, 16, 40, 14, 0, 0},
    {kDigits, kEdit, "", 40, 32, 40, 14, platform::kStyleDigitsOnly, 0},
    {kLocked, kEdit, "", 40, 48, 40, 14, platform::kStyleDisabled, 0},
    {kChoice, kDropDownList, "", 40, 64, 60, 60, platform::kStyleSorted, 0},
    {kSpin, kUpDown, "", 80, 16, 10, 14, 0, kCount},
    {kRadioA, kRadioButton, "A", 0, 80, 20, 10, platform::kStyleGroup, 0},
    {kRadioB, kRadioButton, "B", 0, 90, 20, 10, 0, 0},
    {kRadioC, kRadioButton, "C", 0, 100, 20, 10, platform::kStyleGroup, 0},
    {kName, kDropDownCombo, "", 40, 110, 60, 60, 0, 0},
    {kApply, kDefaultPushButton, "Apply", 0, 130, 40, 14, 0, 0},
    {kIdOk, kPushButton, "OK", 50, 130, 40, 14, 0, 0},
    {kIdCancel, kPushButton, "Cancel", 100, 130, 40, 14, 0, 0},
};
// The 77 must match the id that TestDialog passes to its base, and "Test.dll" below must match the
// name of the fixture's module state; otherwise DoModal() finds no template.
constexpr platform::DialogTemplate kDialogs[] = {
    {77, "Test", "MS Shell Dlg", 8, 150, 150, kControls}};
constexpr platform::ModuleResources kResources = {"Test.dll", kDialogs, {}};

// Records what the framework calls back with in public members, which the scripts read while the
// dialog runs and the tests read afterwards.
class TestDialog : public Dialog {
 public:
  TestDialog() : Dialog(77, nullptr) {
    OnCommand(kApply, Notification::kClicked, [this] { ++applied; });
    OnCommand(kChoice, Notification::kSelChange, [this] { ++selChanges; });
    // The return value decides whether the step happens: with allowSpin false the delta is still
    // recorded, but the position stays.
    OnUpDownDelta(kSpin, [this](int delta) {
      lastDelta = delta;
      return allowSpin;
    });
  }
  double number = 1.5;
  uint32_t count = 7;
  int applied = 0, selChanges = 0, lastDelta = 0;
  bool allowSpin = true;

 protected:
  // The same calls serve both directions, showing the members when the dialog opens and reading
  // them back on OK. number comes before count, so an unreadable number ends the exchange before
  // count is touched.
  void DoDataExchange(DataExchange& dx) override {
    DdxText(dx, kNumber, number);
    DdxText(dx, kCount, count);
  }
};

class DialogFramework : public ::testing::Test {
 protected:
  // The order of these members matters: the resources are registered before the state that names
  // their module, and the scope needs a finished state. Destruction runs backwards, so the dialog
  // goes first.
  platform::ModuleResourcesRegistration registration{kResources};
  ModuleState state{"Test.dll"};
  ModuleStateScope scope{state};
  HeadlessFrontEnd frontEnd;
  TestDialog dialog;

  // The script runs inside DoModal(), so captured references stay valid, and the members hold
  // their final values once this returns.
  int Run(HeadlessFrontEnd::Script script) {
    frontEnd.ExpectDialog(std::move(script));
    return dialog.DoModal();
  }
};

TEST_F(DialogFramework, InitialisationShowsTheMembersAndFocusesTheFirstReachableControl) {
  Run([](HeadlessDialog& d) {
    EXPECT_EQ(d.Text(kNumber), "1.5");
    EXPECT_EQ(d.Text(kCount), "7");
    EXPECT_EQ(d.FocusId(), kNumber);
    d.Escape();
  });
}

TEST_F(DialogFramework, OkReadsTheMembersAndEndsTheDialog) {
  int result = Run([](HeadlessDialog& d) {
    // Blanks around a number and a leading plus are accepted; 4294967295 is the largest uint32_t.
    d.Type(kNumber, " -2.25 ");
    d.Type(kCount, "+4294967295");
    d.Click(kIdOk);
    EXPECT_TRUE(d.Ended());
  });
  EXPECT_EQ(result, kIdOk);
  EXPECT_EQ(dialog.number, -2.25);
  EXPECT_EQ(dialog.count, 4294967295u);
}

TEST_F(DialogFramework, AnUnreadableValueStopsTheExchangeAtThatControl) {
  struct Case {
    const char* number;
    const char* count;
    int focus;
    const char* message;
  };
  // 1e999 overflows a double and 4294967296 is one above the uint32_t range; both must be refused,
  // not clamped or wrapped. In the rows with a bad count the number is valid, so the focus has to
  // move on to kCount.
  for (const Case& c :
       {Case{"abc", "3", kNumber, kEnterNumberMessage}, Case{"", "3", kNumber, kEnterNumberMessage},
        Case{"1e999", "3", kNumber, kEnterNumberMessage},
        Case{"nan", "3", kNumber, kEnterNumberMessage},
        Case{"2", "-1", kCount, kEnterPositiveIntegerMessage},
        Case{"2", "4294967296", kCount, kEnterPositiveIntegerMessage},
        Case{"2", "1.5", kCount, kEnterPositiveIntegerMessage}}) {
    SCOPED_TRACE(std::string(c.number) + " / " + c.count);
    // One dialog object serves all the cases, so members and messages left by the previous case
    // are reset first.
    dialog.number = 1.5;
    dialog.count = 7;
    frontEnd.ClearMessages();
    int result = Run([&](HeadlessDialog& d) {
      d.Type(kNumber, c.number);
      d.Type(kCount, c.count);
      d.Click(kIdOk);
      EXPECT_FALSE(d.Ended());
      EXPECT_EQ(d.FocusId(), c.focus);
      // The whole text is selected, so that typing replaces it; for the empty text the expected
      // range is (0, 0).
      EXPECT_EQ(d.EditSelection(c.focus),
                std::make_pair(0, static_cast<int>(d.Text(c.focus).size())));
      // The refused OK left the dialog open, so the script has to end it, and that is why the
      // result is kIdCancel.
      d.Escape();
    });
    EXPECT_EQ(result, kIdCancel);
    EXPECT_EQ(frontEnd.MessageTexts(), std::vector<std::string>{c.message});
    EXPECT_EQ(dialog.count, 7u);  // never read: the exchange stopped before or at it
  }
}

TEST_F(DialogFramework, InputIgnoresDisabledControlsAndDigitsOnlyEditsRefuseLetters) {
  Run([](HeadlessDialog& d) {
    d.Type(kLocked, "5");
    EXPECT_EQ(d.Text(kLocked), "");
    d.Focus(kLocked);
    // Focusing a disabled control is ignored, so the focus is still where the dialog opened.
    EXPECT_EQ(d.FocusId(), kNumber);
    // One letter makes the edit refuse the whole input: the text stays empty and does not become
    // "12".
    d.Type(kDigits, "12a");
    EXPECT_EQ(d.Text(kDigits), "");
    d.Type(kDigits, "12");
    EXPECT_EQ(d.Text(kDigits), "12");
    d.Escape();
  });
}

TEST_F(DialogFramework, RadioButtonsCheckOnlyWithinTheirGroup) {
  Run([](HeadlessDialog& d) {
    // C is checked first, so a click on A that ignored the groups would clear it and be noticed.
    d.Click(kRadioC);
    d.Click(kRadioA);
    EXPECT_TRUE(d.Checked(kRadioA));
    EXPECT_TRUE(d.Checked(kRadioC));  // another group
    d.Click(kRadioB);
    EXPECT_FALSE(d.Checked(kRadioA));
    EXPECT_TRUE(d.Checked(kRadioB));
    EXPECT_TRUE(d.Checked(kRadioC));
    d.Escape();
  });
}

TEST_F(DialogFramework, EnterPressesTheDefaultButtonAndEscapeNeedsAnEnabledCancel) {
  Run([&](HeadlessDialog& d) {
    // Enter presses kApply, the default push button of the template, and not OK; its handler only
    // counts, so the dialog stays open.
    d.Enter();
    EXPECT_EQ(dialog.applied, 1);
    EXPECT_FALSE(d.Ended());
    dialog.GetDlgItem(kIdCancel)->Enable(false);
    d.Escape();
    EXPECT_FALSE(d.Ended());
    dialog.GetDlgItem(kIdCancel)->Enable(true);
    d.Escape();
    EXPECT_TRUE(d.Ended());
  });
}

TEST_F(DialogFramework, UpDownsAskTheirHandlerAndStayInTheirRange) {
  Run([&](HeadlessDialog& d) {
    // Two steps are enough to reach 2 from anywhere in this range, so the third runs against the
    // upper limit.
    dialog.Item<UpDown>(kSpin)->SetRange32(0, 2);
    d.Spin(kSpin, +1);
    d.Spin(kSpin, +1);
    d.Spin(kSpin, +1);
    EXPECT_EQ(d.Position(kSpin), 2);
    dialog.allowSpin = false;
    d.Spin(kSpin, -1);
    // The handler was asked before the move: it saw the -1, and its refusal kept the position at
    // 2.
    EXPECT_EQ(dialog.lastDelta, -1);
    EXPECT_EQ(d.Position(kSpin), 2);
    d.Escape();
  });
}

TEST_F(DialogFramework, ComboBoxesSortFindAndDeleteLikeThePlatformsLists) {
  Run([&](HeadlessDialog& d) {
    ComboBox& choice = *dialog.Item<ComboBox>(kChoice);
    for (const char* text : {"beta", "Alpha", "gamma", "alpha2"}) choice.AddString(text);
    EXPECT_EQ(d.Items(kChoice), (std::vector<std::string>{"Alpha", "alpha2", "beta", "gamma"}));
    // The search starts after the given index, so -1 means from the top, and case is ignored.
    EXPECT_EQ(choice.FindStringExact(-1, "BETA"), 2);
    // Starting after 2 it looks at 3 ("gamma"), then goes on from the top and finds "Alpha" at 0.
    EXPECT_EQ(choice.FindStringExact(2, "alpha"), 0);  // wraps around
    // The whole item has to match; a prefix is not enough.
    EXPECT_EQ(choice.FindStringExact(-1, "alp"), ComboBox::kError);
    // Select acts as the user's choice, so it sends the selection change that the handler counts.
    d.Select(kChoice, 3);
    EXPECT_EQ(dialog.selChanges, 1);
    EXPECT_EQ(d.Text(kChoice), "gamma");
    // DeleteString returns the number of items left, here 4 - 1 = 3. "gamma" moves from index 3 to
    // 2 and stays selected.
    EXPECT_EQ(choice.DeleteString(1), 3);
    EXPECT_EQ(d.Selection(kChoice), 2);  // followed its item
    // This deletes the selected item itself, which leaves no selection and does not pass it to a
    // neighbour.
    EXPECT_EQ(choice.DeleteString(2), 2);
    EXPECT_EQ(d.Selection(kChoice), -1);
    d.Select(kChoice, 5);  // no such item: no notification
    EXPECT_EQ(dialog.selChanges, 1);

    ComboBox& name = *dialog.Item<ComboBox>(kName);
    name.AddString("one");
    // Selecting an item copies its text into the edit field, and selecting -1 further down clears
    // the field.
    name.SetCurSel(0);
    EXPECT_EQ(d.Text(kName), "one");
    d.Type(kName, "typed");
    EXPECT_EQ(d.Text(kName), "typed");
    EXPECT_EQ(name.DeleteString(0), 0);
    EXPECT_EQ(d.Text(kName), "typed");  // the edit field keeps its text
    name.SetCurSel(-1);
    EXPECT_EQ(d.Text(kName), "");
    d.Escape();
  });
}

TEST_F(DialogFramework, WithoutAScriptOrAFrontEndTheDialogEndsCancelled) {
  // With no script queued the front end still records the dialog as shown, then cancels it, so a
  // forgotten script cannot hang the test.
  EXPECT_EQ(dialog.DoModal(), kIdCancel);
  EXPECT_EQ(frontEnd.DialogsShown(), std::vector<int>{77});
}

TEST_F(DialogFramework, TemplatesComeFromTheCurrentModuleState) {
  // The inner scope hides the fixture's state. "Other.dll" has no template 77, so DoModal() gives
  // -1, which differs from a cancel, and the front end is never asked.
  ModuleState other{"Other.dll"};
  ModuleStateScope otherScope(other);
  EXPECT_EQ(dialog.DoModal(), -1);
  EXPECT_TRUE(frontEnd.DialogsShown().empty());
}

TEST_F(DialogFramework, MessageBoxesAreOwnedByTheDialog) {
  Run([&](HeadlessDialog& d) {
    dialog.MessageBox("hello");
    // The handle can only be compared while the dialog is open; after the run the test just checks
    // that an owner was recorded.
    EXPECT_EQ(frontEnd.Messages().at(0).owner, d.surface().Handle());
    d.Escape();
  });
  EXPECT_NE(frontEnd.Messages().at(0).owner, nullptr);
}

TEST(DataExchangeFormat, NumbersAreShownWithTheirSignificantDigits) {
  // The product is about 8.2677167, which six significant digits round to 8.26772. Trailing zeros
  // are dropped, and large values switch to an exponent.
  EXPECT_EQ(FormatReal(static_cast<float>(2100 * 0.003937007932681738), 6), "8.26772");
  EXPECT_EQ(FormatReal(210.0f, 6), "210");
  EXPECT_EQ(FormatReal(0.1, 15), "0.1");
  EXPECT_EQ(FormatReal(1e20, 6), "1e+20");
}

}  // namespace
}  // namespace tarvo::framework
