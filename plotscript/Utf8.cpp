/*
 * Converts between UTF-8 and UTF-16 one code point at a time. DecodeUtf8 holds all the validity
 * rules, and both IsUtf8 and AppendUtf8AsUtf16 walk a text by the lengths it returns, stopping at
 * 0. In the other direction AppendUtf16AsUtf8 joins surrogate pairs before AppendUtf8 encodes
 * them.
 */
#include "plotscript/Utf8.h"

#include <cstdint>

namespace tarvo::plotscript {

// `at` must lie inside `bytes`. On failure `code` may already hold a partial value, so use it only
// when the length is not 0.
size_t DecodeUtf8(std::string_view bytes, size_t at, char32_t& code) {
  const auto lead = static_cast<unsigned char>(bytes[at]);
  size_t length;
  char32_t minimum;
  if (lead < 0x80) {
    code = lead;
    return 1;
  } else if ((lead & 0xE0) == 0xC0) {
    code = lead & 0x1F, length = 2, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    code = lead & 0x0F, length = 3, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    code = lead & 0x07, length = 4, minimum = 0x10000;
  } else {
    return 0;
  }
  // Subtracting from the size avoids the overflow that at + length could have.
  if (length > bytes.size() - at) return 0;
  for (size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(bytes[at + k]);
    if ((next & 0xC0) != 0x80) return 0;
    code = (code << 6) | (next & 0x3F);
  }
  // The bit patterns alone let these through: C0 80 decodes to 0, below the minimum of 0x80, and
  // ED A0 80 decodes to the surrogate D800.
  if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

bool IsUtf8(std::string_view bytes) {
  char32_t code;
  for (size_t i = 0; i < bytes.size();) {
    const size_t length = DecodeUtf8(bytes, i, code);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

bool AppendUtf8AsUtf16(std::string_view utf8, std::u16string& out) {
  char32_t code;
  for (size_t i = 0; i < utf8.size();) {
    const size_t length = DecodeUtf8(utf8, i, code);
    if (length == 0) return false;
    if (code >= 0x10000) {
      // For U+1F600 this leaves 0xF600: the upper ten bits, 0x3D, give D83D and the lower ten,
      // 0x200, give DE00.
      code -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(code));
    }
    i += length;
  }
  return true;
}

void AppendUtf8(char32_t code, std::string& out) {
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code >> 6)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    // U+20AC, for example, becomes E2 82 AC.
    out.push_back(static_cast<char>(0xE0 | (code >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (code >> 18)));
    out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

bool AppendUtf16AsUtf8(std::u16string_view utf16, std::string& out) {
  for (size_t i = 0; i < utf16.size(); ++i) {
    const char16_t unit = utf16[i];
    if (unit >= 0xD800 && unit <= 0xDFFF) {
      // Covers a high half at the end of the text and a low half that comes first. Text appended
      // before it stays in `out`.
      if (i + 1 >= utf16.size() || !IsSurrogatePair(unit, utf16[i + 1])) return false;
      AppendUtf8(CombineSurrogates(unit, utf16[i + 1]), out);
      ++i;
    } else {
      AppendUtf8(unit, out);
    }
  }
  return true;
}

}  // namespace tarvo::plotscript
