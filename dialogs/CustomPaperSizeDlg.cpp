/*
 * Lets the user edit, add and delete the papers of a paper file. Opening the dialog reads the
 * records into paperList and the name combo, and from then on one index serves both, so they must
 * change together. Selecting a name turns the record's tenths into millimetres in the edits and
 * remembers them in shown_. OK checks the edits, compares them with shown_ to decide on the name,
 * converts back to tenths and updates or appends a record. Saving depends on listRead_, which is
 * set only once the list was read consistently.
 */
#include "dialogs/CustomPaperSizeDlg.h"

#include <cmath>
#include <cstring>
#include <new>
#include <set>

#include "dialogs/FormatOneDecimal.h"
#include "dialogs/ModuleResources.h"
#include "dialogs/ResourceIds.h"
#include "host/HostLibrary.h"

namespace tarvo::dialogs {
namespace {

// Record lengths in tenths become millimetres through the single-precision
// tenth, widened.
const double kTenth = static_cast<double>(0.1f);

constexpr int32_t kFirstUserPaperCode = 650;
constexpr double kMaxMargin = 200;
constexpr int kMaxArea = 32767;
constexpr size_t kMaxNameLength = 50;

struct ValueControls {
  int edit;
  int spin;
  int lower, upper;
};

// In the order of the Value enumeration.
constexpr ValueControls kValueControls[] = {
    {kIdLeftEdit, kIdLeftSpinner, 0, 200},
    {kIdRightEdit, kIdRightSpinner, 0, 200},
    {kIdTopEdit, kIdTopSpinner, 0, 200},
    {kIdBottomEdit, kIdBottomSpinner, 0, 200},
    {kIdAreaWidthEdit, kIdAreaWidthSpinner, 1, kMaxArea},
    {kIdAreaLengthEdit, kIdAreaLengthSpinner, 1, kMaxArea},
};

// Text of nothing but white space gives an empty string, which OnOK refuses as a missing name.
std::string Trim(const std::string& text) {
  const char* space = " \t\r\n\f\v";
  size_t begin = text.find_first_not_of(space);
  if (begin == std::string::npos) return std::string();
  size_t end = text.find_last_not_of(space);
  return text.substr(begin, end - begin + 1);
}

std::string RecordName(const PaperSize& paper) {
  return std::string(paper.name, strnlen(paper.name, sizeof paper.name));
}

// Adds a half and cuts: 12.34 gives 123.9 and so 123, 12.36 gives 124.1 and so 124. This rounds to
// nearest only for values of zero or more; OnOK refuses negative margins before calling it.
int32_t ToTenths(double millimetres) {
  return static_cast<int32_t>(std::trunc(millimetres * 10 + 0.5));
}

// "%d" of the message with the upper bound; the resource text is never used as
// a format string.
std::string WithBound(std::string text, int bound) {
  // Only the first "%d" is replaced; a text without one comes back unchanged.
  size_t at = text.find("%d");
  if (at != std::string::npos) text.replace(at, 2, std::to_string(bound));
  return text;
}

}  // namespace

// With 650, 651 and 653 in use the result is 652, so the code of a deleted paper can be given out
// again.
int32_t NextFreePaperCode(const std::vector<PaperSize>& papers) {
  std::set<int32_t> used;
  for (const PaperSize& paper : papers) used.insert(paper.code);
  int32_t code = kFirstUserPaperCode;
  while (used.count(code) != 0) ++code;
  return code;
}

CCustomPaperSizeDlg::CCustomPaperSizeDlg(std::string path, framework::Window* parent)
    : Dialog(kCustomPaperDialog, parent), paperFilePath(std::move(path)) {
  using framework::Notification;
  OnCommand(kIdPaperName, Notification::kSelChange, [this] { OnSelChangePaperName(); });
  OnCommand(kIdDelete, Notification::kClicked, [this] { OnDelete(); });
  for (int v = 0; v < kValueCount; ++v) {
    Value value = static_cast<Value>(v);
    int spin = kValueControls[v].spin;
    // value and spin are captured by copy because the handler runs long after the loop variables
    // are gone.
    OnUpDownDelta(spin, [this, value, spin](int delta) { return OnSpin(value, spin, delta); });
  }
}

double& CCustomPaperSizeDlg::Member(Value value) {
  switch (value) {
    case kLeft:
      return left;
    case kRight:
      return right;
    case kTop:
      return top;
    case kBottom:
      return bottom;
    case kWidth:
      return width;
    default:
      return length;
  }
}

// The table is indexed by the enumeration value, so a change of order in one needs the same change
// in the other.
int CCustomPaperSizeDlg::EditOf(Value value) const { return kValueControls[value].edit; }

void CCustomPaperSizeDlg::DoDataExchange(framework::DataExchange& dx) {
  framework::DdxControl(dx, kIdPaperName, nameCombo_);
  framework::DdxText(dx, kIdLeftEdit, left);
  framework::DdxText(dx, kIdTopEdit, top);
  framework::DdxText(dx, kIdRightEdit, right);
  framework::DdxText(dx, kIdBottomEdit, bottom);
  framework::DdxText(dx, kIdAreaWidthEdit, width);
  framework::DdxText(dx, kIdAreaLengthEdit, length);
}

bool CCustomPaperSizeDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  // nameCombo_ is null until DoDataExchange has bound it, and the code below fills it.
  UpdateData(true);

  for (const ValueControls& controls : kValueControls)
    if (auto* spin = Item<framework::UpDown>(controls.spin))
      spin->SetRange32(controls.lower, controls.upper);

  // The first call passes no buffer and only asks for the number of records; the second fills a
  // buffer of that size.
  int32_t count =
      HT_DefaultDeviceCapabilities(kCapabilityPapers, nullptr, nullptr, paperFilePath.c_str());
  std::vector<PaperSize> records;
  if (count > 0) {
    try {
      records.resize(static_cast<size_t>(count));
    } catch (const std::bad_alloc&) {
      // Leaving here keeps listRead_ false, so a later OK or Delete cannot replace the file's
      // papers with an empty list.
      return true;
    }
    // Two answers that disagree are not a list this dialog may write back.
    if (HT_DefaultDeviceCapabilities(kCapabilityPapers, records.data(), nullptr,
                                     paperFilePath.c_str()) != count)
      return true;
  }
  // A count of zero gets here too, so the first paper can be added to an empty list.
  listRead_ = true;

  int remembered = -1;
  for (size_t i = 0; i < records.size(); ++i) {
    // Record and combo item are added in step, and the combo's template does not sort, so position
    // i means the same paper in both.
    paperList.push_back(records[i]);
    nameCombo_->AddString(RecordName(records[i]));
    if (records[i].code == currentPaperCode) remembered = static_cast<int>(i);
  }
  // When no record has the wanted code the first paper is selected; when several have it, the last
  // one wins.
  nameCombo_->SetCurSel(remembered >= 0 ? remembered : 0);
  OnSelChangePaperName();
  return true;
}

void CCustomPaperSizeDlg::OnSelChangePaperName() {
  UpdateData(true);
  int selection = nameCombo_->GetCurSel();
  if (selection < 0 || selection >= static_cast<int>(paperList.size())) return;
  const PaperSize& paper = paperList[static_cast<size_t>(selection)];
  // In 64 bits: a record's lengths may be anything the file held.
  const int64_t areaWidth = int64_t{paper.width} - paper.left - paper.right;
  const int64_t areaLength = int64_t{paper.height} - paper.bottom - paper.top;
  // A width of 2100 with side margins of 50 each leaves 2000 tenths, shown as 200. The entries
  // must follow the order of the Value enumeration.
  const double values[kValueCount] = {paper.left * kTenth,
                                      paper.right * kTenth,
                                      paper.top * kTenth,
                                      paper.bottom * kTenth,
                                      static_cast<double>(areaWidth) * kTenth,
                                      static_cast<double>(areaLength) * kTenth};
  for (Value value : {kLeft, kRight, kTop, kBottom, kWidth, kLength}) {
    Member(value) = values[value];
    // OnOK compares the edits with this copy to find out whether the user changed a value.
    shown_[value] = values[value];
    SetDlgItemText(EditOf(value), FormatOneDecimal(values[value]));
  }
}

bool CCustomPaperSizeDlg::OnSpin(Value value, int spinId, int delta) {
  UpdateData(true);
  int lower = 0, upper = 0;
  if (auto* spin = Item<framework::UpDown>(spinId)) spin->GetRange32(lower, upper);
  double& v = Member(value);
  if (delta == 1)
    v = v < upper ? v + 1 : upper;
  else if (delta == -1)
    v = v > lower ? v - 1 : lower;
  // The step above can overshoot: 199.5 with an upper bound of 200 becomes 200.5 and is cut to 200
  // here. A delta other than 1 or -1 does no step, only this limiting.
  if (v < lower) v = lower;
  if (v > upper) v = upper;
  SetDlgItemText(EditOf(value), FormatOneDecimal(v));
  return true;
}

void CCustomPaperSizeDlg::RefuseValue(Value value, const std::string& message) {
  MessageBox(message);
  if (framework::Control* edit = GetDlgItem(EditOf(value))) GotoDlgCtrl(*edit);
}

bool CCustomPaperSizeDlg::WritePaperList() {
  if (!listRead_) return false;
  return HT_WritePaperFile(paperFilePath.c_str(), paperList.data(),
                           static_cast<int>(paperList.size())) != 0;
}

void CCustomPaperSizeDlg::OnOK() {
  if (!UpdateData(true)) return;

  for (Value value : {kTop, kBottom, kLeft, kRight}) {
    if (Member(value) < 0 || Member(value) > kMaxMargin) {
      RefuseValue(value, LoadDriverString(kStrMarginRange));
      return;
    }
  }
  for (Value value : {kWidth, kLength}) {
    // Unlike a margin, a printable width or length of zero is refused.
    if (Member(value) <= 0 || Member(value) > kMaxArea) {
      RefuseValue(value, WithBound(LoadDriverString(kStrAreaRange), kMaxArea));
      return;
    }
  }

  std::string name = Trim(nameCombo_->Text());
  // The limit counts bytes and applies before the prefix is added, so a stored name may be longer
  // than this.
  if (name.size() > kMaxNameLength || name.empty()) {
    MessageBox(LoadDriverString(name.empty() ? kStrNameEmpty : kStrNameTooLong));
    GotoDlgCtrl(*nameCombo_);
    return;
  }

  bool changed = false;
  // A difference of about half a tenth or more counts as a change. The small excess of the widened
  // float tenth, as in 12.3000002 against a typed 12.3, does not.
  for (int v = 0; v < kValueCount; ++v)
    if (std::fabs(Member(static_cast<Value>(v)) - shown_[v]) + 0.05 >= 0.1) changed = true;
  const std::string prefix = LoadDriverString(kStrCustomPrefix);
  // A changed "A4" becomes "CustomA4" and leaves the original record alone, while a name that
  // already starts with the prefix is kept and its record updated.
  if (changed && name.compare(0, prefix.size(), prefix) != 0) name = prefix + name;

  const int32_t leftTenths = ToTenths(left);
  const int32_t rightTenths = ToTenths(right);
  const int32_t topTenths = ToTenths(top);
  const int32_t bottomTenths = ToTenths(bottom);
  // The record holds the whole sheet, not the printable area: 200 mm with side margins of 5 mm
  // gives 2000 + 50 + 50 = 2100.
  const int32_t paperWidth =
      static_cast<int32_t>(std::trunc(width * 10 + leftTenths + rightTenths + 0.5));
  const int32_t paperHeight =
      static_cast<int32_t>(std::trunc(length * 10 + topTenths + bottomTenths + 0.5));

  int found = nameCombo_->FindStringExact(-1, name);
  if (found < 0 || found >= static_cast<int>(paperList.size())) {
    PaperSize paper = {};
    paper.code = NextFreePaperCode(paperList);
    // The copy stops one byte short of the field, and the zeroed record supplies the terminator.
    std::memcpy(paper.name, name.data(), std::min(name.size(), sizeof paper.name - 1));
    paper.width = paperWidth;
    paper.height = paperHeight;
    paper.top = topTenths;
    paper.bottom = bottomTenths;
    paper.left = leftTenths;
    paper.right = rightTenths;
    paperList.push_back(paper);
    if (!WritePaperList()) {
      MessageBox(LoadDriverString(kStrModifyFailed));
      EndDialog(framework::kIdCancel);
      return;
    }
    // Set only after the write succeeded, so the code of a paper that was not saved is never
    // handed to the caller.
    currentPaperCode = paper.code;
  } else {
    PaperSize& paper = paperList[static_cast<size_t>(found)];
    const PaperSize before = paper;
    paper.width = paperWidth;
    paper.height = paperHeight;
    paper.top = topTenths;
    paper.bottom = bottomTenths;
    paper.left = leftTenths;
    paper.right = rightTenths;
    // A record that comes out byte for byte the same does not cause the file to be rewritten.
    if (std::memcmp(&before, &paper, sizeof paper) != 0 && !WritePaperList())
      MessageBox(LoadDriverString(kStrModifyFailed));
    currentPaperCode = paper.code;
  }
  Dialog::OnOK();
}

void CCustomPaperSizeDlg::OnDelete() {
  UpdateData(true);
  std::string name = Trim(nameCombo_->Text());
  // The paper is found by the text in the combo, not by the selection, so a typed name can be
  // deleted as well.
  int position = nameCombo_->FindStringExact(-1, name);
  if (position < 0 || position >= static_cast<int>(paperList.size())) {
    MessageBox(LoadDriverString(kStrNotExisting));
  } else {
    nameCombo_->DeleteString(position);
    // Erased at the same position as the combo item; otherwise later selections would show the
    // wrong record.
    paperList.erase(paperList.begin() + position);
    if (!WritePaperList()) {
      MessageBox(LoadDriverString(kStrModifyFailed));
      EndDialog(framework::kIdCancel);
    } else {
      // The paper that moved into the gap is selected, or the one before it if the last was
      // deleted: removing position 2 of 0 to 2 selects 1.
      if (nameCombo_->GetCount() > position)
        nameCombo_->SetCurSel(position);
      else if (position > 0)
        nameCombo_->SetCurSel(position - 1);
      OnSelChangePaperName();
    }
  }
  if (framework::Control* cancel = GetDlgItem(framework::kIdCancel)) cancel->Enable(false);
}

}  // namespace tarvo::dialogs
