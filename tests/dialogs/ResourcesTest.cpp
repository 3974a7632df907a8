// The driver module's resources: the templates as the dialog tables give
// them, the string table, and the lookup by the module's file name.
#include <gtest/gtest.h>

#include "platform/DynamicLibrary.h"

#include "dialogs/DlgTarvoCustom.h"
#include "dialogs/ModuleResources.h"
#include "framework/HeadlessFrontEnd.h"
#include "host/DriverInterface.h"
#include "platform/Resources.h"

namespace tarvo::testing {
namespace {

using platform::ControlKind;
using enum platform::ControlKind;

// One expected control of the settings dialog. The template test pairs kSettingsRows with the
// template's controls by index and compares each field here with its counterpart, so rows must
// stand in template order. Labels and group boxes without an id of their own carry -1, and buddy
// is 0 except on up-downs, which name the edit field they belong to.
struct Row {
  int id;
  ControlKind kind;
  const char* text;
  int x, y, width, height;
  uint32_t style;
  int buddy;
};

// Short names keep the table's style column narrow. The test compares the combined value as a
// whole, so a control with an extra style bit fails just as one with a missing bit does.
constexpr uint32_t H = platform::kStyleHidden, D = platform::kStyleDisabled,
                   G = platform::kStyleGroup, N = platform::kStyleDigitsOnly,
                   S = platform::kStyleSorted, A = platform::kStyleArrowKeys,
                   R = platform::kStyleAlignRight;

// The settings dialog's table, row by row.
const Row kSettingsRows[] = {
    {1, kDefaultPushButton, "OK", 60, 159, 50, 14, 0, 0},
    {2, kPushButton, "Cancel", 158, 159, 50, 14, 0, 0},
    {-1, kGroupBox, "", 13, 7, 252, 28, 0, 0},
    {-1, kStatic, "Precision:", 20, 20, 32, 8, 0, 0},
    {3003, kDropDownList, "", 62, 18, 101, 131, S, 0},
    {-1, kStatic, "Customized raster resolu&tion:", 152, 7, 102, 8, H | D, 0},
    {3004, kEdit, "", 154, 7, 101, 14, N | H | D, 0},
    {-1, kGroupBox, "Paper", 13, 38, 252, 66, 0, 0},
    {-1, kStatic, "Paper size:", 19, 48, 36, 8, 0, 0},
    {1061, kDropDownList, "", 61, 45, 115, 135, 0, 0},
    {3011, kPushButton, "&Customized paper...", 186, 44, 70, 14, 0, 0},
    {-1, kStatic, "&Width:", 24, 66, 22, 8, 0, 0},
    {1062, kEdit, "", 61, 63, 94, 14, 0, 0},
    {3005, kStatic, "mm", 159, 66, 12, 8, 0, 0},
    {-1, kStatic, "&Height:", 26, 85, 24, 8, 0, 0},
    {1063, kEdit, "", 61, 82, 94, 14, 0, 0},
    {3006, kStatic, "mm", 159, 84, 12, 8, 0, 0},
    {-1, kGroupBox, "Units", 187, 59, 66, 41, 0, 0},
    {3007, kRadioButton, "Metric", 192, 67, 35, 10, G, 0},
    {3008, kRadioButton, "English", 192, 78, 38, 10, 0, 0},
    {3010, kRadioButton, "Pixels", 192, 89, 32, 10, 0, 0},
    {-1, kGroupBox, "Margin", 13, 107, 252, 50, 0, 0},
    {-1, kStatic, "Top:", 21, 120, 14, 8, 0, 0},
    {1005, kEdit, "", 46, 118, 45, 14, 0, 0},
    {1009, kUpDown, "", 91, 118, 11, 13, A | R, 1005},
    {-1, kStatic, "Bottom:", 20, 139, 25, 8, 0, 0},
    {1006, kEdit, "", 46, 136, 45, 14, 0, 0},
    {1013, kUpDown, "", 91, 136, 11, 13, 0, 1006},
    {-1, kStatic, "Left:", 113, 120, 14, 8, 0, 0},
    {1007, kEdit, "", 133, 118, 45, 14, 0, 0},
    {1014, kUpDown, "", 180, 118, 11, 13, 0, 1007},
    {-1, kStatic, "Right:", 113, 139, 21, 8, 0, 0},
    {1008, kEdit, "", 133, 136, 45, 14, 0, 0},
    {1015, kUpDown, "", 180, 136, 11, 13, 0, 1008},
    {-1, kStatic, "Units:0.1 millimeter", 195, 138, 63, 8, 0, 0},
};

// Looks the module up afresh at each call instead of caching the handle, so the result follows the
// registration in force. The last test depends on this: it gets different handles before, during
// and after a library load.
platform::ModuleHandle DriverModule() { return platform::FindModule(kDriverModuleName); }

TEST(DriverResources, SettingsTemplateIsTheDialogTable) {
  const platform::DialogTemplate* dialog = platform::FindDialogTemplate(DriverModule(), 101);
  ASSERT_NE(dialog, nullptr);
  EXPECT_STREQ(dialog->caption, "KOLT Tarvo Driver");
  EXPECT_STREQ(dialog->fontName, "MS Shell Dlg");
  EXPECT_EQ(dialog->fontSize, 8);
  EXPECT_EQ(dialog->width, 278);
  EXPECT_EQ(dialog->height, 180);
  // This has to be an ASSERT: the loop below indexes the template's controls by row number, and a
  // shorter template would be read past its end.
  ASSERT_EQ(dialog->controls.size(), std::size(kSettingsRows));
  for (size_t i = 0; i < std::size(kSettingsRows); ++i) {
    const Row& row = kSettingsRows[i];
    const platform::ControlTemplate& control = dialog->controls[i];
    // The index goes into the trace because the id alone does not identify a row: many rows share
    // -1.
    SCOPED_TRACE(::testing::Message() << "row " << i << " id " << row.id);
    EXPECT_EQ(control.id, row.id);
    EXPECT_EQ(control.kind, row.kind);
    EXPECT_STREQ(control.text, row.text);
    EXPECT_EQ(control.x, row.x);
    EXPECT_EQ(control.y, row.y);
    EXPECT_EQ(control.width, row.width);
    EXPECT_EQ(control.height, row.height);
    EXPECT_EQ(control.style, row.style);
    EXPECT_EQ(control.buddy, row.buddy);
  }
}

// Finds controls by id rather than by position, so unlike the settings test it leaves their order
// and geometry free. Only kind, buddy and the missing sort style are fixed, for example up-down
// 1010 serving edit 1063.
TEST(DriverResources, CustomPaperTemplateHasTheTableControls) {
  const platform::DialogTemplate* dialog = platform::FindDialogTemplate(DriverModule(), 3002);
  ASSERT_NE(dialog, nullptr);
  EXPECT_STREQ(dialog->caption, "Customized paper");
  struct Expected {
    int id;
    ControlKind kind;
    int buddy;
  };
  const Expected expected[] = {
      {1003, kDropDownCombo, 0}, {1063, kEdit, 0},    {1010, kUpDown, 1063}, {3004, kEdit, 0},
      {1015, kUpDown, 3004},     {1023, kEdit, 0},    {1024, kUpDown, 1023}, {3013, kEdit, 0},
      {1021, kUpDown, 3013},     {1062, kEdit, 0},    {1012, kUpDown, 1062}, {3003, kEdit, 0},
      {1011, kUpDown, 3003},     {1, kPushButton, 0}, {2, kPushButton, 0},   {3, kPushButton, 0},
  };
  for (const Expected& e : expected) {
    const platform::ControlTemplate* found = nullptr;
    for (const auto& control : dialog->controls)
      if (control.id == e.id) found = &control;
    // Stops the test before found is dereferenced below when the template lacks the id.
    ASSERT_NE(found, nullptr) << e.id;
    EXPECT_EQ(found->kind, e.kind) << e.id;
    EXPECT_EQ(found->buddy, e.buddy) << e.id;
    EXPECT_EQ(found->style & platform::kStyleSorted, 0u) << "names stay in list order";
  }
  // Labels share one id and cannot be looked up by it, so their texts are gathered and searched
  // instead. Storing std::string makes std::find compare contents, not pointers.
  std::vector<std::string> texts;
  for (const auto& control : dialog->controls)
    if (control.id == platform::kNoControlId) texts.push_back(control.text);
  for (const char* label : {"Paper name:", "Left", "Top", "Right", "Bottom", "Width", "Length",
                            "Margin(Units:mm)", "Valid area size", "mm"})
    EXPECT_NE(std::find(texts.begin(), texts.end(), label), texts.end()) << label;
  const char* buttons[] = {"OK", "Cancel", "Delete"};
  // Button ids run from 1 to 3 while the array starts at 0, so id 3 is compared with buttons[2],
  // "Delete".
  for (int id = 1; id <= 3; ++id) {
    for (const auto& control : dialog->controls) {
      if (control.id == id) {
        EXPECT_STREQ(control.text, buttons[id - 1]);
      }
    }
  }
}

TEST(DriverResources, StringTableHoldsTheMessages) {
  // The text of 4001 is split after its last escape on purpose: the next letter, c, is a hex digit
  // and would otherwise be taken into the escape. Entry 4009 is expected with its %d still in
  // place, since loading does not format.
  const std::pair<int, const char*> strings[] = {
      {4000, "Fail to Modify paper config information"},
      {4001,
       "Specified paper is not existing\xC2\xA3\xC2\xAC"
       "can not be deleted"},
      {4002, "Please enter an positive integer between 0~200"},
      {4003, "Paper name can not be too long"},
      {4004, "Paper name can not be null"},
      {4005, "Resolution only can be set between 10~25400000000"},
      {4006, "Custom"},
      {4009, "Please enter an positive integer between 1~%d"},
  };
  for (const auto& [id, text] : strings) {
    std::string loaded;
    EXPECT_TRUE(platform::LoadString(DriverModule(), id, loaded)) << id;
    EXPECT_EQ(loaded, text) << id;
  }
  // Starts non-empty so that the last check proves a failed load clears the output. Id 4007 lies
  // in a gap of the table, between 4006 and 4009.
  std::string missing = "x";
  EXPECT_FALSE(platform::LoadString(DriverModule(), 4007, missing));
  EXPECT_EQ(missing, "");
}

// The lookup needs the whole file name, extension included: "TARVO.hdi" matches despite its
// capitals, while "Tarvo" alone and an empty name give null.
TEST(DriverResources, TheModuleIsFoundByItsFileNameInAnyLetterCase) {
  EXPECT_EQ(platform::FindModule("TARVO.hdi"), DriverModule());
  EXPECT_EQ(platform::FindModule("Tarvo"), nullptr);
  EXPECT_EQ(platform::FindModule(""), nullptr);
}

TEST(DriverResources, WithoutTheModuleStateSwitchTheDialogFindsNoTemplate) {
  framework::HeadlessFrontEnd frontEnd;
  dialogs::CDlgTarvoCustom dialog(nullptr);
  // The dialog is run directly rather than through ShowProperties. A missing template gives -1,
  // which differs from the result of either button, and the front end records no dialog.
  EXPECT_EQ(dialog.DoModal(), -1);
  EXPECT_TRUE(frontEnd.DialogsShown().empty());
}

// Two copies of the driver take part: the one linked into this test program and the one opened
// from disk. Loading makes the lookup answer with the second copy's table, and closing brings the
// linked one back.
TEST(DriverResources, TheLoadedModuleRegistersItsOwnTableWhileLoaded) {
  const platform::ModuleResources* linked = &dialogs::DriverModuleResources();
  ASSERT_EQ(DriverModule(), linked);
#if defined(_WIN32)
  GTEST_SKIP() << "each module links its own platform layer on Windows; the loaded module's "
                  "resources are checked in tests/windows";
#endif
  std::string path = std::string(TARVO_BINARY_DIR) + "/bin/" + kDriverModuleName;
  std::string error;
  void* module = platform::OpenLibrary(path, error);
  ASSERT_NE(module, nullptr) << error;
  // Taken while the library is open and used only until CloseLibrary. After that the test looks
  // the module up again instead of reusing this handle.
  platform::ModuleHandle loaded = DriverModule();
  EXPECT_NE(loaded, linked);
  EXPECT_NE(platform::FindDialogTemplate(loaded, 101), nullptr);
  platform::CloseLibrary(module);
  EXPECT_EQ(DriverModule(), linked);
}

}  // namespace
}  // namespace tarvo::testing
