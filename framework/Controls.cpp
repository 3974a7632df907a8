/*
 * Keeps the state of dialog controls in plain fields, with no real window behind them. Setters
 * change that state and notify nobody, so code acting for the user has to raise the notification
 * itself. Item indexes from callers are range-checked, and text selections and up-down positions
 * are clamped, so stored values stay usable without further checks.
 */
#include "framework/Controls.h"

#include <algorithm>
#include <cctype>

namespace tarvo::framework {

using platform::ControlKind;

// The control keeps a reference to its template entry, which must outlive it; text, enabled and
// visible are own state that starts from the template.
Control::Control(const platform::ControlTemplate& source)
    : source_(source),
      text_(source.text != nullptr ? source.text : ""),
      enabled_((source.style & platform::kStyleDisabled) == 0),
      visible_((source.style & platform::kStyleHidden) == 0) {}

void Edit::SetText(const std::string& text) {
  Control::SetText(text);
  selStart_ = selEnd_ = 0;
}

// Out-of-range ends are clamped and reversed ones swapped. For "12.5", (0, -1) selects 0 to 4, (3,
// 1) selects 1 to 3, and (9, -1) leaves an empty selection at 4.
void Edit::SetSel(int start, int end) {
  int length = static_cast<int>(Text().size());
  if (end < 0 || end > length) end = length;
  start = std::clamp(start, 0, length);
  selStart_ = std::min(start, end);
  selEnd_ = std::max(start, end);
}

void Edit::GetSel(int& start, int& end) const {
  start = selStart_;
  end = selEnd_;
}

bool EqualsIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // The casts matter: tolower is undefined for negative values, which a plain char above 127 may
    // be.
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

namespace {

// Sorted boxes order their items without regard to letter case.
bool LessIgnoringCase(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) <
           std::tolower(static_cast<unsigned char>(y));
  });
}

}  // namespace

// The unchecked index relies on selection_ being -1 or a valid item, which every method changing
// the list or selection preserves.
std::string ComboBox::Text() const {
  if (IsEditable()) return editText_;
  return selection_ >= 0 ? items_[selection_].text : std::string();
}

void ComboBox::SetText(const std::string& text) {
  if (IsEditable()) editText_ = text;
}

int ComboBox::AddString(const std::string& text) {
  size_t position = items_.size();
  if (HasStyle(platform::kStyleSorted)) {
    // upper_bound places a new item after those that compare equal, so equal texts keep their
    // order of insertion.
    position = static_cast<size_t>(std::upper_bound(items_.begin(), items_.end(), text,
                                                    [](const std::string& t, const Item& item) {
                                                      return LessIgnoringCase(t, item.text);
                                                    }) -
                                   items_.begin());
  }
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(position), Item{text, 0});
  // Keeps the same item selected: with item 1 selected, an insertion at 1 moves the selection to
  // 2.
  if (selection_ >= static_cast<int>(position)) ++selection_;
  return static_cast<int>(position);
}

int ComboBox::DeleteString(int item) {
  if (item < 0 || item >= GetCount()) return kError;
  items_.erase(items_.begin() + item);
  // The edit field keeps its text; only the list's selection moves.
  if (selection_ == item)
    selection_ = -1;
  else if (selection_ > item)
    --selection_;
  return GetCount();
}

void ComboBox::ResetContent() {
  items_.clear();
  selection_ = -1;
  editText_.clear();
}

int ComboBox::SetCurSel(int item) {
  if (item < 0 || item >= GetCount()) {
    selection_ = -1;
    // Only an explicit -1 clears the typed text; another bad index drops the selection but leaves
    // the edit field alone.
    if (IsEditable() && item == -1) editText_.clear();
    return item == -1 ? -1 : kError;
  }
  selection_ = item;
  if (IsEditable()) editText_ = items_[item].text;
  return item;
}

uintptr_t ComboBox::GetItemData(int item) const {
  // The error value has all bits set, so an item storing that same data word cannot be told from a
  // failure.
  if (item < 0 || item >= GetCount()) return static_cast<uintptr_t>(kError);
  return items_[item].data;
}

int ComboBox::SetItemData(int item, uintptr_t data) {
  if (item < 0 || item >= GetCount()) return kError;
  items_[item].data = data;
  return 0;
}

std::string ComboBox::GetLBText(int item) const {
  if (item < 0 || item >= GetCount()) return std::string();
  return items_[item].text;
}

int ComboBox::FindStringExact(int after, const std::string& text) const {
  int count = GetCount();
  if (count == 0) return kError;
  // With three items and after = 1, the order tried is 2, 0, 1: the item at "after" comes last.
  int start = (after < 0 || after >= count) ? 0 : after + 1;
  for (int n = 0; n < count; ++n) {
    int item = (start + n) % count;
    if (EqualsIgnoringCase(items_[item].text, text)) return item;
  }
  return kError;
}

void UpDown::SetRange32(int lower, int upper) {
  lower_ = lower;
  upper_ = upper;
  // Setting the position again pulls it into the new range.
  SetPos32(position_);
}

void UpDown::GetRange32(int& lower, int& upper) const {
  lower = lower_;
  upper = upper_;
}

void UpDown::SetPos32(int position) {
  position_ = std::clamp(position, std::min(lower_, upper_), std::max(lower_, upper_));
}

void UpDown::Step(int delta) {
  // A reversed range steps the other way, as the platform's control does.
  long long next = static_cast<long long>(position_) + (lower_ <= upper_ ? delta : -delta);
  // The sum is formed in long long, so a step from near the limit of int is clamped instead of
  // overflowing. With a range of 10 to 0 and position 4, a delta of 1 gives 3.
  long long low = std::min(lower_, upper_), high = std::max(lower_, upper_);
  position_ = static_cast<int>(std::clamp(next, low, high));
}

}  // namespace tarvo::framework
