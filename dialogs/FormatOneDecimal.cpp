/*
 * Rounds a length to tenths and drops a zero decimal, so the text can go straight into an edit;
 * infinities and NaN give "0".
 */
#include "dialogs/FormatOneDecimal.h"

#include <cmath>
#include <cstdio>

namespace tarvo::dialogs {

std::string FormatOneDecimal(double value) {
  // Rounded on the magnitude: the plain formula would show -0.3 as "-1.7".
  if (!std::isfinite(value)) return "0";
  bool negative = value < 0;
  double magnitude = std::fabs(value);
  if (magnitude >= 1e15) {  // beyond any paper; no decimal to show
    // Large enough for the largest double, which has 309 digits.
    char big[400];
    std::snprintf(big, sizeof big, "%.0f", value);
    return big;
  }
  // 12.34 gives t = 123.9, whole 12 and f 3; 12.96 gives t = 130.1, whole 13 and f 0.
  double t = magnitude * 10 + 0.5;
  double whole = std::floor(t / 10);
  long long i = static_cast<long long>(whole);
  int f = static_cast<int>(std::trunc(t - whole * 10));
  char text[48];
  if (f == 0)
    std::snprintf(text, sizeof text, "%lld", i);
  else
    std::snprintf(text, sizeof text, "%lld.%d", i, f);
  std::string result = text;
  if (result.find('.') != std::string::npos) {
    while (!result.empty() && result.back() == '0') result.pop_back();
    if (!result.empty() && result.back() == '.') result.pop_back();
  }
  // -0.04 rounds to "0" and gets no sign.
  if (negative && result != "0") result.insert(result.begin(), '-');
  return result;
}

}  // namespace tarvo::dialogs
