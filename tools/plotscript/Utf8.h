#pragma once
// UTF-8 in plot scripts to the UTF-16 code units the host sends.
#include <string>
#include <string_view>

namespace tarvo::plotscript {

/// Appends the code units of well-formed UTF-8; false at the first byte that
/// does not belong to a well-formed sequence (overlong forms, surrogates and
/// values above U+10FFFF included).
bool AppendUtf8AsUtf16(std::string_view utf8, std::u16string& out);

/// Appends the text as UTF-8; a lone surrogate has no UTF-8 form and gives
/// false.
bool AppendUtf16AsUtf8(std::u16string_view utf16, std::string& out);

}  // namespace tarvo::plotscript
