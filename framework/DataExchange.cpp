/*
 * Carries values between a dialog's controls and its members, one call per value, in the direction
 * the exchange object holds. Each DdxText first asks whether the exchange has failed, so after the
 * first unreadable control the remaining text exchanges do nothing. Numbers are parsed into a
 * local and stored only when the whole text is accepted, so a refused text leaves its member as it
 * was.
 */
#include "framework/DataExchange.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <limits>

#include "framework/Dialog.h"

namespace tarvo::framework {
namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string Trimmed(const std::string& text) {
  size_t begin = 0, end = text.size();
  while (begin < end && IsSpace(text[begin])) ++begin;
  while (end > begin && IsSpace(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

template <typename T>
void Bind(DataExchange& dx, int id, T*& member) {
  // The member does not own the control: the dialog destroys its controls when DoModal ends, so
  // the pointer must not be used after that.
  member = dx.dialog().template Item<T>(id);
}

// Controls of another kind than the exchange expects are a programming error
// in the dialog; the exchange then leaves the member alone.
Control* TextControl(DataExchange& dx, int id) { return dx.dialog().GetDlgItem(id); }

}  // namespace

// The message comes first and the focus moves once it is dismissed, leaving the user at the
// control to correct.
void DataExchange::Fail(Control& control, const std::string& message) {
  failed_ = true;
  dialog_.MessageBox(message);
  dialog_.GotoDlgCtrl(control);
}

void DdxControl(DataExchange& dx, int id, ComboBox*& member) { Bind(dx, id, member); }
void DdxControl(DataExchange& dx, int id, UpDown*& member) { Bind(dx, id, member); }
void DdxControl(DataExchange& dx, int id, Button*& member) { Bind(dx, id, member); }
void DdxControl(DataExchange& dx, int id, Edit*& member) { Bind(dx, id, member); }

bool ParseReal(const std::string& text, double& value) {
  std::string t = Trimmed(text);
  const char* begin = t.data();
  const char* end = t.data() + t.size();
  if (begin != end && *begin == '+') {
    // from_chars accepts no leading plus, so it is skipped here. The check after it refuses "+-5",
    // which would otherwise read as -5.
    ++begin;
    if (begin != end && *begin == '-') return false;
  }
  if (begin == end) return false;
  double parsed = 0;
  auto [ptr, ec] = std::from_chars(begin, end, parsed, std::chars_format::general);
  // Unread characters refuse texts such as "12abc" or "1,5"; isfinite refuses "inf" and "nan",
  // which from_chars accepts.
  if (ec != std::errc() || ptr != end || !std::isfinite(parsed)) return false;
  value = parsed;
  return true;
}

bool ParseUnsigned(const std::string& text, uint32_t& value) {
  std::string t = Trimmed(text);
  const char* begin = t.data();
  const char* end = t.data() + t.size();
  if (begin != end && *begin == '+') ++begin;
  // Requiring a digit here refuses an empty text, a lone "+", "++5" and "-1".
  if (begin == end || *begin < '0' || *begin > '9') return false;
  uint32_t parsed = 0;
  auto [ptr, ec] = std::from_chars(begin, end, parsed, 10);
  // A value above 32 bits, such as 4294967296, is an error and does not wrap.
  if (ec != std::errc() || ptr != end) return false;
  value = parsed;
  return true;
}

std::string FormatReal(double value, int significantDigits) {
  char buffer[64];
  // General format switches to an exponent for large values: with 6 digits 1234567 becomes
  // "1.23457e+06", so reading the shown text back can give a slightly different number.
  auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general,
                                 significantDigits);
  if (ec != std::errc()) return std::string();
  return std::string(buffer, ptr);
}

void DdxText(DataExchange& dx, int id, float& value) {
  if (dx.Failed()) return;
  Control* control = TextControl(dx, id);
  if (control == nullptr) return;
  if (!dx.SaveAndValidate()) {
    control->SetText(FormatReal(value, FLT_DIG));
    return;
  }
  double parsed = 0;
  // The range is tested while the value is still a double: "1e39" parses, but lies beyond FLT_MAX
  // and must not reach the cast to float.
  if (!ParseReal(control->Text(), parsed) || std::fabs(parsed) > FLT_MAX) {
    dx.Fail(*control, kEnterNumberMessage);
    return;
  }
  value = static_cast<float>(parsed);
}

void DdxText(DataExchange& dx, int id, double& value) {
  if (dx.Failed()) return;
  Control* control = TextControl(dx, id);
  if (control == nullptr) return;
  if (!dx.SaveAndValidate()) {
    control->SetText(FormatReal(value, DBL_DIG));
    return;
  }
  double parsed = 0;
  if (!ParseReal(control->Text(), parsed)) {
    dx.Fail(*control, kEnterNumberMessage);
    return;
  }
  value = parsed;
}

void DdxText(DataExchange& dx, int id, uint32_t& value) {
  if (dx.Failed()) return;
  Control* control = TextControl(dx, id);
  if (control == nullptr) return;
  if (!dx.SaveAndValidate()) {
    control->SetText(std::to_string(value));
    return;
  }
  uint32_t parsed = 0;
  if (!ParseUnsigned(control->Text(), parsed)) {
    dx.Fail(*control, kEnterPositiveIntegerMessage);
    return;
  }
  value = parsed;
}

void DdxText(DataExchange& dx, int id, std::string& value) {
  if (dx.Failed()) return;
  Control* control = TextControl(dx, id);
  if (control == nullptr) return;
  // Any text is a valid string, so this exchange cannot fail by itself.
  if (dx.SaveAndValidate())
    value = control->Text();
  else
    control->SetText(value);
}

}  // namespace tarvo::framework
