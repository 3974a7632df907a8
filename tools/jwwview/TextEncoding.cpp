#include "tools/jwwview/TextEncoding.h"

#include <iconv.h>

#include <cerrno>

namespace tarvo::jwwview {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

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

}  // namespace tarvo::jwwview
