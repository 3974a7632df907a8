/*
 * Shows the driver's paper, precision, size and margins and writes the choice into the settings on
 * OK. On opening, the stored paper code is looked up in the list the driver reports, and the
 * stored resolution in the precision table. Both combos keep a table index as item data, and the
 * handlers reach their record through it, not through the item's position. The handlers change
 * members and then push them to the controls with UpdateData(false). The settings are left alone
 * until OnOK has a valid resolution and a paper. The driver and settings pointers must be set
 * before the dialog runs.
 */
#include "dialogs/DlgTarvoCustom.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "dialogs/CustomPaperSizeDlg.h"
#include "dialogs/ModuleResources.h"
#include "dialogs/ResourceIds.h"
#include "driver/PlotDriver.h"

namespace tarvo::dialogs {
namespace {

constexpr uint32_t kMinimumResolution = 10;
constexpr int kMarginSpinMaximum = 10000;
constexpr int16_t kShortResolutionLimit = 32767;

std::string RecordName(const PaperSize& paper) {
  return std::string(paper.name, strnlen(paper.name, sizeof paper.name));
}

}  // namespace

CDlgTarvoCustom::CDlgTarvoCustom(framework::Window* owner) : Dialog(kDriverSettingsDialog, owner) {
  using framework::Notification;
  OnCommand(kIdPaperSize, Notification::kSelChange, [this] { OnSelChangePaper(); });
  OnCommand(kIdPrecision, Notification::kSelChange, [this] { OnSelChangePrecision(); });
  OnCommand(kIdMetric, Notification::kClicked, [this] { OnUnits(kMillimetres); });
  OnCommand(kIdEnglish, Notification::kClicked, [this] { OnUnits(kInches); });
  OnCommand(kIdPixels, Notification::kClicked, [this] { OnUnits(kPixels); });
  OnCommand(kIdCustomizedPaper, Notification::kClicked, [this] { OnCustomizedPaper(); });
  // The flag picks the limit: top and bottom may grow to the paper's height, left and right to its
  // width. Each handler changes the margin member itself through a reference.
  OnUpDownDelta(kIdTopSpin, [this](int d) { return OnMarginSpin(top, true, d); });
  OnUpDownDelta(kIdBottomSpin, [this](int d) { return OnMarginSpin(bottom, true, d); });
  OnUpDownDelta(kIdLeftSpin, [this](int d) { return OnMarginSpin(left, false, d); });
  OnUpDownDelta(kIdRightSpin, [this](int d) { return OnMarginSpin(right, false, d); });
}

void CDlgTarvoCustom::DoDataExchange(framework::DataExchange& dx) {
  framework::DdxControl(dx, kIdPrecision, precisionCombo_);
  framework::DdxControl(dx, kIdPaperSize, paperCombo_);
  framework::DdxText(dx, kIdWidth, width);
  framework::DdxText(dx, kIdHeight, height);
  framework::DdxText(dx, kIdTopMargin, top);
  framework::DdxText(dx, kIdBottomMargin, bottom);
  framework::DdxText(dx, kIdLeftMargin, left);
  framework::DdxText(dx, kIdRightMargin, right);
  framework::DdxText(dx, kIdResolution, resolution);
  framework::DdxControl(dx, kIdTopSpin, topSpin_);
  framework::DdxControl(dx, kIdBottomSpin, bottomSpin_);
  framework::DdxControl(dx, kIdLeftSpin, leftSpin_);
  framework::DdxControl(dx, kIdRightSpin, rightSpin_);
  framework::DdxControl(dx, kIdMetric, metricButton_);
}

bool CDlgTarvoCustom::OnInitDialog() {
  Dialog::OnInitDialog();
  UpdateData(true);
  // Matches the initial value of units, so the checked button and the first size shown agree.
  metricButton_->SetCheck(true);
  for (framework::UpDown* spin : {topSpin_, bottomSpin_, leftSpin_, rightSpin_})
    spin->SetRange32(0, kMarginSpinMaximum);
  for (int id : {kIdTopMargin, kIdBottomMargin, kIdLeftMargin, kIdRightMargin})
    GetDlgItem(id)->Enable(false);

  // Must come before LoadPaperList, which selects the record with this code.
  selectedPaperCode = settings->head.dmPaperSize;
  LoadPaperList();

  GetDlgItem(kIdWidth)->Enable(false);
  GetDlgItem(kIdHeight)->Enable(false);

  for (size_t i = 0; i < std::size(kPrecisions); ++i) {
    int item = precisionCombo_->AddString(kPrecisions[i].text);
    precisionCombo_->SetItemData(item, i);
  }
  // The combo sorts its items: pick them by their table position.
  auto selectPrecision = [this](size_t position) {
    for (int item = 0; item < precisionCombo_->GetCount(); ++item)
      if (precisionCombo_->GetItemData(item) == position) precisionCombo_->SetCurSel(item);
  };
  const uint32_t stored = static_cast<uint32_t>(EffectiveResolution(*settings));
  // The table size stands for no match, since it is one past the last valid position.
  size_t match = std::size(kPrecisions);
  for (size_t i = 0; i < std::size(kPrecisions); ++i)
    if (kPrecisions[i].resolution == stored) match = i;
  if (match < std::size(kPrecisions)) {
    selectPrecision(match);
    resolution = kPrecisions[match].resolution;
  } else {
    // A stored value outside the table, such as 600, shows the first precision but keeps 600 as
    // the resolution until the user picks another precision.
    selectPrecision(0);
    resolution = static_cast<uint32_t>(settings->resolution);
  }

  // LoadPaperList already updated the controls, but before resolution was known, so they are
  // updated once more.
  UpdateData(false);
  return true;
}

void CDlgTarvoCustom::LoadPaperList() {
  paperList.clear();
  paperCombo_->ResetContent();

  int32_t count = driver->DeviceCapabilities(kCapabilityPapers, nullptr, nullptr);
  // From this point an early return leaves an empty combo. SelectedPaper then gives null, and OK
  // closes the dialog as a cancel.
  if (count <= 0) return;
  std::vector<PaperSize> records;
  try {
    records.resize(static_cast<size_t>(count));
  } catch (const std::bad_alloc&) {
    return;
  }
  // The list is used only if the filling call reports the same count as the asking call, so
  // records that were not filled are not shown.
  if (driver->DeviceCapabilities(kCapabilityPapers, records.data(), nullptr) != count) return;

  int remembered = -1;
  for (size_t i = 0; i < records.size(); ++i) {
    paperList.push_back(records[i]);
    int item = paperCombo_->AddString(RecordName(records[i]));
    // The index into paperList travels with the item, so SelectedPaper stays right wherever the
    // combo places it.
    paperCombo_->SetItemData(item, i);
    if (records[i].code == selectedPaperCode) {
      remembered = item;
      // The orientation is taken from the settings only if the stored paper is in the list;
      // otherwise landscape keeps its earlier value.
      landscape = settings->head.dmOrientation != kOrientationPortrait;
    }
  }
  paperCombo_->SetCurSel(remembered >= 0 ? remembered : 0);
  if (const PaperSize* paper = SelectedPaper()) {
    ShowPaper(*paper);
    // In the units the labels name (millimetres when the dialog opens), so a
    // list reloaded after the custom paper dialog never shows millimetres
    // labelled as inches or pixels.
    ShowSizeInUnits(*paper);
  }
  UpdateData(false);
}

// The pointer leads into paperList and is valid only until LoadPaperList rebuilds that list, so it
// must not be kept across a reload.
const PaperSize* CDlgTarvoCustom::SelectedPaper() const {
  int item = paperCombo_->GetCurSel();
  if (item < 0) return nullptr;
  uintptr_t index = paperCombo_->GetItemData(item);
  if (index >= paperList.size()) return nullptr;
  return &paperList[index];
}

// Margins stay in the record's tenths of a millimetre whichever unit is chosen for width and
// height.
void CDlgTarvoCustom::ShowPaper(const PaperSize& paper) {
  top = static_cast<uint32_t>(paper.top);
  bottom = static_cast<uint32_t>(paper.bottom);
  left = static_cast<uint32_t>(paper.left);
  right = static_cast<uint32_t>(paper.right);
}

void CDlgTarvoCustom::OnSelChangePaper() {
  units = kMillimetres;
  SetDlgItemText(kIdWidthUnit, "mm");
  SetDlgItemText(kIdHeightUnit, "mm");
  if (const PaperSize* paper = SelectedPaper()) {
    GetDlgItem(kIdWidth)->Enable(false);
    GetDlgItem(kIdHeight)->Enable(false);
    width = static_cast<float>(paper->width * 0.1);
    height = static_cast<float>(paper->height * 0.1);
    ShowPaper(*paper);
  }
  UpdateData(false);
}

void CDlgTarvoCustom::OnSelChangePrecision() {
  int item = precisionCombo_->GetCurSel();
  if (item >= 0) {
    GetDlgItem(kIdResolution)->Enable(false);
    uintptr_t position = precisionCombo_->GetItemData(item);
    if (position < std::size(kPrecisions)) resolution = kPrecisions[position].resolution;
    // Only the pixel size depends on the resolution, so it is worked out again here, after the new
    // resolution is set.
    if (units == kPixels)
      if (const PaperSize* paper = SelectedPaper()) ShowSizeInUnits(*paper);
  }
  UpdateData(false);
}

void CDlgTarvoCustom::ShowSizeInUnits(const PaperSize& paper) {
  // A width of 2100 shows as 210 mm, as about 8.27 inches, or as 2100 pixels at 254 dots per inch.
  // The factor is slightly above 1/254, so that last product is 2100.00003 and the cut does not
  // lose a pixel.
  const double w = paper.width, h = paper.height;
  switch (units) {
    case kMillimetres:
      width = static_cast<float>(w * 0.1);
      height = static_cast<float>(h * 0.1);
      break;
    case kInches:
      width = static_cast<float>(w * kInchFactor);
      height = static_cast<float>(h * kInchFactor);
      break;
    default:
      width = static_cast<float>(std::trunc(w * resolution * kInchFactor));
      height = static_cast<float>(std::trunc(h * resolution * kInchFactor));
      break;
  }
}

void CDlgTarvoCustom::OnUnits(int newUnits) {
  static const char* const kLabels[] = {"mm", "inch", "pixel"};
  units = newUnits;
  // The unit value is the index into the labels, so their order must follow the Units enumeration.
  SetDlgItemText(kIdWidthUnit, kLabels[units]);
  SetDlgItemText(kIdHeightUnit, kLabels[units]);
  if (const PaperSize* paper = SelectedPaper()) ShowSizeInUnits(*paper);
  UpdateData(false);
}

bool CDlgTarvoCustom::OnMarginSpin(uint32_t& margin, bool vertical, int delta) {
  // Reads the edits first, because the UpdateData(false) at the end would otherwise overwrite them
  // with old member values.
  UpdateData(true);
  if (const PaperSize* paper = SelectedPaper()) {
    // In tenths, like the margins. A negative paper dimension gives a limit of 0, and 64 bits hold
    // both the unsigned margin and the signed dimension.
    const int64_t limit = std::max<int64_t>(0, vertical ? paper->height : paper->width);
    int64_t m = margin;
    // Only the sign of delta counts, so one call moves a margin by at most one tenth, apart from
    // pulling down a value above the limit.
    if (delta > 0)
      m = m < limit ? m + 1 : limit;
    else if (delta < 0)
      m = m > 0 ? m - 1 : 0;
    if (m > limit) m = limit;
    margin = static_cast<uint32_t>(m);
  }
  UpdateData(false);
  return true;
}

void CDlgTarvoCustom::OnOK() {
  if (!UpdateData(true)) return;
  if (resolution < kMinimumResolution) {
    MessageBox(LoadDriverString(kStrResolutionRange));
    return;
  }
  const PaperSize* paper = SelectedPaper();
  if (paper == nullptr) {
    // No paper to apply: the settings stay as they were.
    EndDialog(framework::kIdCancel);
    return;
  }

  DriverSettings& s = *settings;
  s.head.dmPaperSize = static_cast<int16_t>(paper->code);
  s.head.dmOrientation = landscape ? kOrientationLandscape : kOrientationPortrait;
  s.resolution = static_cast<int32_t>(resolution);
  // The two 16-bit fields take values up to 32766, such as 25400; from 32767 on they get 0, and
  // only s.resolution holds the real value.
  const int16_t shortResolution = resolution < static_cast<uint32_t>(kShortResolutionLimit)
                                      ? static_cast<int16_t>(resolution)
                                      : 0;
  s.head.dmPrintQuality = shortResolution;
  s.head.dmYResolution = shortResolution;
  s.leftMargin = paper->left;
  s.topMargin = paper->top;
  s.rightMargin = paper->right;
  s.bottomMargin = paper->bottom;
  s.appliedHead.dmPaperSize = -1;
  s.firstOptionFlag = 0;
  s.secondOptionFlag = 0;

  // Comes after the assignments above, because it works from the settings it is given.
  RefreshPaperGeometry(*driver, s);
  EndDialog(framework::kIdOk);
}

void CDlgTarvoCustom::OnCustomizedPaper() {
  CCustomPaperSizeDlg dialog(driver->paperFilePath, this);
  if (const PaperSize* paper = SelectedPaper()) dialog.SetCurrentPaperCode(paper->code);
  if (dialog.DoModal() != framework::kIdOk) return;
  int32_t code = dialog.GetSelectedPaperCode();
  // Without a valid code the earlier selection stays. The code has to be set before the reload,
  // which looks for it in the new list.
  if (code >= 0) selectedPaperCode = code;
  LoadPaperList();
}

}  // namespace tarvo::dialogs
