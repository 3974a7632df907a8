#include "tools/emf/TextDecode.h"

#include <iconv.h>

#include <vector>

namespace tarvo::emf {
namespace {

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool DecodeUtf8(const unsigned char* s, size_t n, std::u16string& out) {
  out.clear();
  for (size_t i = 0; i < n;) {
    uint32_t c = s[i];
    size_t extra;
    uint32_t min;
    if (c < 0x80) {
      extra = 0, min = 0;
    } else if ((c & 0xE0) == 0xC0) {
      extra = 1, min = 0x80, c &= 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2, min = 0x800, c &= 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3, min = 0x10000, c &= 0x07;
    } else {
      return false;
    }
    if (i + extra >= n && extra > 0) return false;
    for (size_t k = 1; k <= extra; ++k) {
      if ((s[i + k] & 0xC0) != 0x80) return false;
      c = (c << 6) | (s[i + k] & 0x3F);
    }
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    if (c >= 0x10000) {
      c -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(c));
    }
    i += extra + 1;
  }
  return true;
}

}  // namespace

const char* CharSetCodePage(uint8_t charSet) {
  switch (charSet) {
    case 128:
      return "CP932";  // SHIFTJIS_CHARSET
    case 129:
      return "CP949";  // HANGUL_CHARSET
    case 134:
      return "CP936";  // GB2312_CHARSET
    case 136:
      return "CP950";  // CHINESEBIG5_CHARSET
    case 161:
      return "CP1253";
    case 162:
      return "CP1254";
    case 177:
      return "CP1255";
    case 178:
      return "CP1256";
    case 186:
      return "CP1257";
    case 204:
      return "CP1251";
    case 222:
      return "CP874";
    case 238:
      return "CP1250";
    default:
      return "CP1252";
  }
}

std::u16string DecodeAnsiText(const char* bytes, size_t count, uint8_t charSet) {
  std::u16string text;
  if (DecodeUtf8(reinterpret_cast<const unsigned char*>(bytes), count, text)) return text;
  text.clear();
  iconv_t cd = iconv_open("UTF-16LE", CharSetCodePage(charSet));
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    for (size_t i = 0; i < count; ++i)
      text.push_back(static_cast<unsigned char>(bytes[i]) < 0x80 ? bytes[i] : u'?');
    return text;
  }
  std::vector<char> in(bytes, bytes + count);
  std::vector<char> buffer(count * 4 + 4);
  char* inPtr = in.data();
  size_t inLeft = in.size();
  while (inLeft > 0) {
    char* outPtr = buffer.data();
    size_t outLeft = buffer.size();
    size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    for (char* p = buffer.data(); p + 1 < outPtr; p += 2)
      text.push_back(static_cast<char16_t>(static_cast<unsigned char>(p[0]) |
                                           (static_cast<unsigned char>(p[1]) << 8)));
    if (rc == static_cast<size_t>(-1) && inLeft > 0) {
      // A byte the code page does not map: keep the place with '?'.
      text.push_back(u'?');
      ++inPtr;
      --inLeft;
    }
  }
  iconv_close(cd);
  return text;
}

}  // namespace tarvo::emf
