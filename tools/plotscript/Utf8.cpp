/*
 * Converts between UTF-8 and UTF-16 one character at a time, checking each sequence before its
 * result is appended. Both directions add to the caller's string and stop at the first bad
 * sequence, so after false the output still holds what came before it.
 */
#include "tools/plotscript/Utf8.h"

#include <cstdint>

namespace tarvo::plotscript {

bool AppendUtf8AsUtf16(std::string_view utf8, std::u16string& out) {
  size_t i = 0;
  while (i < utf8.size()) {
    auto byte = static_cast<unsigned char>(utf8[i]);
    uint32_t code;
    size_t length;
    // The smallest code this length may carry: C0 80 decodes to 0, which is below 0x80, and is
    // refused as overlong.
    uint32_t minimum;
    if (byte < 0x80) {
      out.push_back(byte);
      ++i;
      continue;
    } else if ((byte & 0xE0) == 0xC0) {
      code = byte & 0x1F, length = 2, minimum = 0x80;
    } else if ((byte & 0xF0) == 0xE0) {
      code = byte & 0x0F, length = 3, minimum = 0x800;
    } else if ((byte & 0xF8) == 0xF0) {
      code = byte & 0x07, length = 4, minimum = 0x10000;
    } else {
      // A continuation byte cannot start a character, nor can 0xF8 and above.
      return false;
    }
    // Tested before the loop reads ahead, so a sequence cut off by the end of the text fails
    // without a read past it.
    if (i + length > utf8.size()) return false;
    for (size_t k = 1; k < length; ++k) {
      auto next = static_cast<unsigned char>(utf8[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    if (code >= 0x10000) {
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

bool AppendUtf16AsUtf8(std::u16string_view utf16, std::string& out) {
  for (size_t i = 0; i < utf16.size(); ++i) {
    uint32_t code = utf16[i];
    // A low surrogate is consumed together with its high one below, so one met here stands alone.
    if (code >= 0xDC00 && code <= 0xDFFF) return false;
    if (code >= 0xD800 && code <= 0xDBFF) {
      if (i + 1 >= utf16.size() || utf16[i + 1] < 0xDC00 || utf16[i + 1] > 0xDFFF) return false;
      // 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
      code = 0x10000 + ((code - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
      ++i;
    }
    if (code < 0x80) {
      out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (code >> 6)));
      out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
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
  return true;
}

}  // namespace tarvo::plotscript
