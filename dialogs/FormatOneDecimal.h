#pragma once
#include <string>

namespace tarvo::dialogs {

/// A length in millimetres as the custom paper dialog shows it: rounded to
/// one decimal, without a trailing ".0" (12.3 -> "12.3", 12.96 -> "13",
/// 10 -> "10").
std::string FormatOneDecimal(double value);

}  // namespace tarvo::dialogs
