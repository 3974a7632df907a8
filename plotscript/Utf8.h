#pragma once
// The one UTF-8 codec of plot scripts and of the names and texts around them.
// Only well-formed UTF-8 counts: no overlong forms, no surrogates, nothing
// above U+10FFFF. The host's side speaks UTF-16 code units.
#include <cstddef>
#include <string>
#include <string_view>

namespace tarvo::plotscript {

/// The well-formed sequence that starts at `at`: its length (1 to 4), with
/// its code point in `code`; 0 when the bytes there are not one.
size_t DecodeUtf8(std::string_view bytes, size_t at, char32_t& code);

/// True when the bytes are well-formed UTF-8.
bool IsUtf8(std::string_view bytes);

/// Appends the code units of well-formed UTF-8; false at the first byte that
/// does not belong to a well-formed sequence (what was appended before it
/// stays).
bool AppendUtf8AsUtf16(std::string_view utf8, std::u16string& out);

/// Appends the UTF-8 form of a code point below U+110000 that is not a
/// surrogate.
void AppendUtf8(char32_t code, std::string& out);

/// Appends the text as UTF-8; a lone surrogate has no UTF-8 form and gives
/// false.
bool AppendUtf16AsUtf8(std::u16string_view utf16, std::string& out);

/// True for the first half of a surrogate pair; `next` completes it.
constexpr bool IsSurrogatePair(char16_t unit, char16_t next) {
  return unit >= 0xD800 && unit < 0xDC00 && next >= 0xDC00 && next < 0xE000;
}

/// The code point of a surrogate pair.
constexpr char32_t CombineSurrogates(char16_t high, char16_t low) {
  return 0x10000 + ((char32_t(high) - 0xD800) << 10) + (char32_t(low) - 0xDC00);
}

}  // namespace tarvo::plotscript
