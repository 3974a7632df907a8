/*
 * Turns 8-bit record text into UTF-16. DecodeAnsiText tries strict UTF-8 first and converts with
 * iconv only when that fails, asking CharSetCodePage for the source encoding. Bytes that cannot be
 * converted become question marks, so bad input never makes the call fail.
 */
#include "tools/emf/TextDecode.h"

#include <iconv.h>

#include <string_view>
#include <vector>

#include "plotscript/Utf8.h"

namespace tarvo::emf {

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
  if (plotscript::AppendUtf8AsUtf16(std::string_view(bytes, count), text)) return text;
  // The failed attempt may have appended the valid start of the text.
  text.clear();
  iconv_t cd = iconv_open("UTF-16LE", CharSetCodePage(charSet));
  // Without a converter, ASCII is kept and each other byte becomes one '?'.
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    for (size_t i = 0; i < count; ++i)
      text.push_back(static_cast<unsigned char>(bytes[i]) < 0x80 ? bytes[i] : u'?');
    return text;
  }
  std::vector<char> in(bytes, bytes + count);
  // Room for two UTF-16 units per input byte, plus one spare pair: 3 bytes get 16.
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
    // Skipping exactly one byte guarantees progress, also for a character cut off at the end.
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
