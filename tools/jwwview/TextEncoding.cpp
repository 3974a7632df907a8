#include "tools/jwwview/TextEncoding.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <iconv.h>
#endif

#include <cerrno>

namespace tarvo::jwwview {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

#if !defined(_WIN32)
class Converter {
 public:
  Converter() : handle_(iconv_open("UTF-8", "CP932")) {}
  ~Converter() {
    if (Valid()) iconv_close(handle_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool Valid() const { return handle_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t Handle() const { return handle_; }

 private:
  iconv_t handle_;
};

#endif

// ASCII stands for itself; without a converter the other bytes become U+FFFD.
std::string AsciiOnly(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (static_cast<unsigned char>(c) < 0x80)
      out += c;
    else
      out += kReplacement;
  }
  return out;
}

}  // namespace

#if defined(_WIN32)
// The system's own code page 932 tables, one character at a time, so that a
// bad sequence costs one byte as with the iconv converter.
std::string Cp932ToUtf8(std::string_view text) {
  constexpr UINT kCp932 = 932;
  if (!IsValidCodePage(kCp932)) return AsciiOnly(text);
  std::string out;
  size_t at = 0;
  while (at < text.size()) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
      out += static_cast<char>(lead);
      ++at;
      continue;
    }
    size_t length = IsDBCSLeadByteEx(kCp932, lead) && at + 1 < text.size() ? 2 : 1;
    wchar_t wide[2];
    int units = MultiByteToWideChar(kCp932, MB_ERR_INVALID_CHARS, text.data() + at,
                                    static_cast<int>(length), wide, 2);
    char utf8[8];
    int bytes = units > 0 ? WideCharToMultiByte(CP_UTF8, 0, wide, units, utf8, sizeof utf8, nullptr,
                                                nullptr)
                          : 0;
    if (bytes > 0) {
      out.append(utf8, static_cast<size_t>(bytes));
      at += length;
    } else {
      out += kReplacement;
      ++at;
    }
  }
  return out;
}
#else
std::string Cp932ToUtf8(std::string_view text) {
  Converter converter;
  if (!converter.Valid()) return AsciiOnly(text);
  std::string out;
  char* in = const_cast<char*>(text.data());
  size_t inLeft = text.size();
  char buffer[256];
  while (inLeft > 0) {
    char* outPtr = buffer;
    size_t outLeft = sizeof buffer;
    const size_t result = iconv(converter.Handle(), &in, &inLeft, &outPtr, &outLeft);
    out.append(buffer, static_cast<size_t>(outPtr - buffer));
    if (result == static_cast<size_t>(-1)) {
      if (errno == E2BIG) continue;
      // EILSEQ or EINVAL (a lead byte at the end): replace one byte and go on.
      out += kReplacement;
      ++in;
      --inLeft;
      iconv(converter.Handle(), nullptr, nullptr, nullptr, nullptr);
    }
  }
  return out;
}

#endif

}  // namespace tarvo::jwwview
