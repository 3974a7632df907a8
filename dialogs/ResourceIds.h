/*
 * Ties code to resources by number: a value changed here without the matching resource no longer
 * finds its target. Control numbers are unique only within one dialog, since five of them serve in
 * both, so each must be used with the dialog it is grouped under.
 */
#pragma once
// Identifiers of the driver module's dialog templates, controls and strings.

namespace tarvo::dialogs {

// Dialog templates.
inline constexpr int kDriverSettingsDialog = 101;
inline constexpr int kCustomPaperDialog = 3002;

// Driver settings dialog.
inline constexpr int kIdPrecision = 3003;
inline constexpr int kIdResolution = 3004;
inline constexpr int kIdPaperSize = 1061;
inline constexpr int kIdCustomizedPaper = 3011;
inline constexpr int kIdWidth = 1062;
inline constexpr int kIdHeight = 1063;
inline constexpr int kIdWidthUnit = 3005;
inline constexpr int kIdHeightUnit = 3006;
inline constexpr int kIdMetric = 3007;
inline constexpr int kIdEnglish = 3008;
inline constexpr int kIdPixels = 3010;
inline constexpr int kIdTopMargin = 1005;
inline constexpr int kIdBottomMargin = 1006;
inline constexpr int kIdLeftMargin = 1007;
inline constexpr int kIdRightMargin = 1008;
inline constexpr int kIdTopSpin = 1009;
inline constexpr int kIdBottomSpin = 1013;
inline constexpr int kIdLeftSpin = 1014;
inline constexpr int kIdRightSpin = 1015;

// Custom paper dialog.
inline constexpr int kIdPaperName = 1003;
// 1063 is also kIdHeight in the settings dialog; the wrong name would compile and reach a
// different control.
inline constexpr int kIdLeftEdit = 1063;
inline constexpr int kIdTopEdit = 3004;
inline constexpr int kIdRightEdit = 1023;
inline constexpr int kIdBottomEdit = 3013;
inline constexpr int kIdAreaWidthEdit = 1062;
inline constexpr int kIdAreaLengthEdit = 3003;
inline constexpr int kIdLeftSpinner = 1010;
// 1015 is kIdRightSpin in the settings dialog and the top spinner here.
inline constexpr int kIdTopSpinner = 1015;
inline constexpr int kIdRightSpinner = 1024;
inline constexpr int kIdBottomSpinner = 1021;
inline constexpr int kIdAreaWidthSpinner = 1012;
inline constexpr int kIdAreaLengthSpinner = 1011;
inline constexpr int kIdDelete = 3;

// String table.
inline constexpr int kStrModifyFailed = 4000;
inline constexpr int kStrNotExisting = 4001;
inline constexpr int kStrMarginRange = 4002;
inline constexpr int kStrNameTooLong = 4003;
inline constexpr int kStrNameEmpty = 4004;
inline constexpr int kStrResolutionRange = 4005;
inline constexpr int kStrCustomPrefix = 4006;
// The values jump from 4006 to 4009, so the strings cannot be walked as one unbroken run.
inline constexpr int kStrAreaRange = 4009;

}  // namespace tarvo::dialogs
