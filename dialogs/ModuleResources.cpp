/*
 * Holds the dialog templates and message texts of the driver module as constant tables and
 * registers them under the module's name. Dialogs and strings are found by id: a dialog class
 * passes its template id to its base class, and LoadDriverString asks for a text by module name
 * and id. The tables are constants, so they are ready before the registration object runs during
 * loading. The dialog code relies on details here, such as which combo sorts, which edit belongs
 * to which up-down control and what the prefix text is, so a change in a table can change
 * behaviour.
 */
#include "dialogs/ModuleResources.h"

#include "dialogs/ResourceIds.h"
#include "host/DriverInterface.h"

namespace tarvo::dialogs {
namespace {

using platform::ControlKind;
using platform::ControlTemplate;
using platform::kNoControlId;
using enum platform::ControlKind;

// The raster resolution label and edit are hidden and disabled but have to stay in the template,
// because the settings dialog exchanges its resolution through that edit.
constexpr uint32_t kHidden = platform::kStyleHidden;
constexpr uint32_t kDisabled = platform::kStyleDisabled;
constexpr uint32_t kGroup = platform::kStyleGroup;
// Used on the resolution edit, which is read into an unsigned number.
constexpr uint32_t kDigits = platform::kStyleDigitsOnly;
// Only the precision list sorts. Its items therefore do not stand in the order of kPrecisions, and
// the settings dialog finds them by item data.
constexpr uint32_t kSorted = platform::kStyleSorted;
// Set together with kAlignRight on the up-down controls of the custom paper dialog and on the top
// margin's in the settings dialog. The last field of such a row names the edit the control belongs
// to.
constexpr uint32_t kArrowKeys = platform::kStyleArrowKeys;
constexpr uint32_t kAlignRight = platform::kStyleAlignRight;
// For the paper name combo the missing sort style matters: the custom paper dialog uses an item's
// position as the index into its paper list, and sorting would make it edit or delete the wrong
// paper.
constexpr uint32_t kPlain = platform::kStyleNone;

// Template 101, the driver settings dialog, in tab order.
constexpr ControlTemplate kSettingsControls[] = {
    {1, kDefaultPushButton, "OK", 60, 159, 50, 14, kPlain, 0},
    {2, kPushButton, "Cancel", 158, 159, 50, 14, kPlain, 0},
    {kNoControlId, kGroupBox, "", 13, 7, 252, 28, kPlain, 0},
    {kNoControlId, kStatic, "Precision:", 20, 20, 32, 8, kPlain, 0},
    {kIdPrecision, kDropDownList, "", 62, 18, 101, 131, kSorted, 0},
    {kNoControlId, kStatic, "Customized raster resolu&tion:", 152, 7, 102, 8, kHidden | kDisabled,
     0},
    {kIdResolution, kEdit, "", 154, 7, 101, 14, kDigits | kHidden | kDisabled, 0},
    {kNoControlId, kGroupBox, "Paper", 13, 38, 252, 66, kPlain, 0},
    {kNoControlId, kStatic, "Paper size:", 19, 48, 36, 8, kPlain, 0},
    {kIdPaperSize, kDropDownList, "", 61, 45, 115, 135, kPlain, 0},
    {kIdCustomizedPaper, kPushButton, "&Customized paper...", 186, 44, 70, 14, kPlain, 0},
    {kNoControlId, kStatic, "&Width:", 24, 66, 22, 8, kPlain, 0},
    {kIdWidth, kEdit, "", 61, 63, 94, 14, kPlain, 0},
    {kIdWidthUnit, kStatic, "mm", 159, 66, 12, 8, kPlain, 0},
    {kNoControlId, kStatic, "&Height:", 26, 85, 24, 8, kPlain, 0},
    {kIdHeight, kEdit, "", 61, 82, 94, 14, kPlain, 0},
    {kIdHeightUnit, kStatic, "mm", 159, 84, 12, 8, kPlain, 0},
    {kNoControlId, kGroupBox, "Units", 187, 59, 66, 41, kPlain, 0},
    {kIdMetric, kRadioButton, "Metric", 192, 67, 35, 10, kGroup, 0},
    {kIdEnglish, kRadioButton, "English", 192, 78, 38, 10, kPlain, 0},
    {kIdPixels, kRadioButton, "Pixels", 192, 89, 32, 10, kPlain, 0},
    {kNoControlId, kGroupBox, "Margin", 13, 107, 252, 50, kPlain, 0},
    {kNoControlId, kStatic, "Top:", 21, 120, 14, 8, kPlain, 0},
    {kIdTopMargin, kEdit, "", 46, 118, 45, 14, kPlain, 0},
    {kIdTopSpin, kUpDown, "", 91, 118, 11, 13, kArrowKeys | kAlignRight, kIdTopMargin},
    {kNoControlId, kStatic, "Bottom:", 20, 139, 25, 8, kPlain, 0},
    {kIdBottomMargin, kEdit, "", 46, 136, 45, 14, kPlain, 0},
    {kIdBottomSpin, kUpDown, "", 91, 136, 11, 13, kPlain, kIdBottomMargin},
    {kNoControlId, kStatic, "Left:", 113, 120, 14, 8, kPlain, 0},
    {kIdLeftMargin, kEdit, "", 133, 118, 45, 14, kPlain, 0},
    {kIdLeftSpin, kUpDown, "", 180, 118, 11, 13, kPlain, kIdLeftMargin},
    {kNoControlId, kStatic, "Right:", 113, 139, 21, 8, kPlain, 0},
    {kIdRightMargin, kEdit, "", 133, 136, 45, 14, kPlain, 0},
    {kIdRightSpin, kUpDown, "", 180, 136, 11, 13, kPlain, kIdRightMargin},
    {kNoControlId, kStatic, "Units:0.1 millimeter", 195, 138, 63, 8, kPlain, 0},
};

// Template 3002, the custom paper dialog: each margin and size edit with its
// label, its up-down control at the edit's right edge and its unit.
constexpr ControlTemplate kCustomPaperControls[] = {
    {kNoControlId, kStatic, "Paper name:", 8, 10, 42, 8, kPlain, 0},
    {kIdPaperName, kDropDownCombo, "", 52, 8, 136, 100, kPlain, 0},
    {kNoControlId, kGroupBox, "Margin(Units:mm)", 7, 24, 186, 48, kPlain, 0},
    {kNoControlId, kStatic, "Left", 14, 39, 22, 8, kPlain, 0},
    {kIdLeftEdit, kEdit, "", 38, 36, 36, 14, kPlain, 0},
    {kIdLeftSpinner, kUpDown, "", 74, 36, 11, 14, kArrowKeys | kAlignRight, kIdLeftEdit},
    {kNoControlId, kStatic, "mm", 88, 39, 12, 8, kPlain, 0},
    {kNoControlId, kStatic, "Top", 104, 39, 22, 8, kPlain, 0},
    {kIdTopEdit, kEdit, "", 128, 36, 36, 14, kPlain, 0},
    {kIdTopSpinner, kUpDown, "", 164, 36, 11, 14, kArrowKeys | kAlignRight, kIdTopEdit},
    {kNoControlId, kStatic, "mm", 178, 39, 12, 8, kPlain, 0},
    {kNoControlId, kStatic, "Right", 14, 55, 22, 8, kPlain, 0},
    {kIdRightEdit, kEdit, "", 38, 52, 36, 14, kPlain, 0},
    {kIdRightSpinner, kUpDown, "", 74, 52, 11, 14, kArrowKeys | kAlignRight, kIdRightEdit},
    {kNoControlId, kStatic, "mm", 88, 55, 12, 8, kPlain, 0},
    {kNoControlId, kStatic, "Bottom", 104, 55, 24, 8, kPlain, 0},
    {kIdBottomEdit, kEdit, "", 128, 52, 36, 14, kPlain, 0},
    {kIdBottomSpinner, kUpDown, "", 164, 52, 11, 14, kArrowKeys | kAlignRight, kIdBottomEdit},
    {kNoControlId, kStatic, "mm", 178, 55, 12, 8, kPlain, 0},
    {kNoControlId, kGroupBox, "Valid area size", 7, 76, 186, 32, kPlain, 0},
    {kNoControlId, kStatic, "Width", 14, 91, 22, 8, kPlain, 0},
    {kIdAreaWidthEdit, kEdit, "", 38, 88, 36, 14, kPlain, 0},
    {kIdAreaWidthSpinner, kUpDown, "", 74, 88, 11, 14, kArrowKeys | kAlignRight, kIdAreaWidthEdit},
    {kNoControlId, kStatic, "mm", 88, 91, 12, 8, kPlain, 0},
    {kNoControlId, kStatic, "Length", 104, 91, 24, 8, kPlain, 0},
    {kIdAreaLengthEdit, kEdit, "", 128, 88, 36, 14, kPlain, 0},
    {kIdAreaLengthSpinner, kUpDown, "", 164, 88, 11, 14, kArrowKeys | kAlignRight,
     kIdAreaLengthEdit},
    {kNoControlId, kStatic, "mm", 178, 91, 12, 8, kPlain, 0},
    {1, kPushButton, "OK", 20, 116, 48, 14, kPlain, 0},
    {2, kPushButton, "Cancel", 76, 116, 48, 14, kPlain, 0},
    {kIdDelete, kPushButton, "Delete", 132, 116, 48, 14, kPlain, 0},
};

// The first field is the id a dialog's constructor hands to its base class, and the last is the
// table of its controls. The two numbers before that table are the dialog's size, 278 by 180 and
// 200 by 136, and a control that is moved or added has to fit inside it. In both control tables
// the ids 1 and 2 are the standard ones for OK and Cancel.
constexpr platform::DialogTemplate kDialogs[] = {
    {kDriverSettingsDialog, "KOLT Tarvo Driver", "MS Shell Dlg", 8, 278, 180, kSettingsControls},
    {kCustomPaperDialog, "Customized paper", "MS Shell Dlg", 8, 200, 136, kCustomPaperControls},
};

// Most entries are messages, but two are also used by code. The "%d" in the area message is
// replaced with the upper bound, giving "1~32767". "Custom" is put in front of a changed paper's
// name and compared with the start of existing names, so another text here would make papers saved
// earlier count as not the user's own, and changing one would save a new paper.
constexpr platform::StringResource kStrings[] = {
    {kStrModifyFailed, "Fail to Modify paper config information"},
    // The bytes of a full-width comma, as the message has always shown it.
    {kStrNotExisting, "Specified paper is not existing\u00A3\u00ACcan not be deleted"},
    {kStrMarginRange, "Please enter an positive integer between 0~200"},
    {kStrNameTooLong, "Paper name can not be too long"},
    {kStrNameEmpty, "Paper name can not be null"},
    {kStrResolutionRange, "Resolution only can be set between 10~25400000000"},
    {kStrCustomPrefix, "Custom"},
    {kStrAreaRange, "Please enter an positive integer between 1~%d"},
};

// The module name is the key that ties these tables to the lookups below, so registration and
// lookup must use the same constant.
constexpr platform::ModuleResources kResources = {kDriverModuleName, kDialogs, kStrings};

// Registered while the module is loaded, as a DLL's resources are there
// while it is mapped.
const platform::ModuleResourcesRegistration registration(kResources);

}  // namespace

// Hands out the very object that was registered, not a copy; it lives as long as the module.
const platform::ModuleResources& DriverModuleResources() { return kResources; }

// The state is built on the first call, so code that runs during static initialisation can ask for
// it without depending on the order of files. Each call returns the same object, and the language
// makes its first construction thread-safe.
framework::ModuleState& DriverModuleState() {
  static framework::ModuleState state{kDriverModuleName};
  return state;
}

// Finds the text by module name, which relies on the registration above having run. A placeholder
// such as "%d" comes back as it stands, and filling it in is left to the caller.
std::string LoadDriverString(int id) { return framework::LoadModuleString(kDriverModuleName, id); }

}  // namespace tarvo::dialogs
