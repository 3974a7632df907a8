#include "platform/CodePage.h"

#include <iconv.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace tarvo::platform {

std::string AnsiCodePageName() {
  const char* name = std::getenv("TARVO_CODEPAGE");
  return (name != nullptr && *name != '\0') ? name : "CP932";
}

namespace {

// Opening a converter costs more than converting a short text, and the
// driver converts every text it draws: keep one per thread for the code page
// last used (a descriptor must not be shared between threads).
class Converter {
 public:
  ~Converter() { Close(); }
  iconv_t Get(const std::string& codePage) {
    if (cd_ != kInvalid && codePage == codePage_) {
      iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
      return cd_;
    }
    Close();
    cd_ = iconv_open(codePage.c_str(), "UTF-16LE");
    codePage_ = codePage;
    asciiIdentity_ = cd_ != kInvalid && MapsAsciiToItself(cd_);
    return cd_;
  }
  /// True when the code page keeps every ASCII character as its own byte, so
  /// that ASCII text (most texts of a drawing) needs no conversion at all.
  bool AsciiIdentity() const { return asciiIdentity_; }

 private:
  void Close() {
    if (cd_ != kInvalid) iconv_close(cd_);
    cd_ = kInvalid;
  }
  static bool MapsAsciiToItself(iconv_t cd) {
    char input[2 * 127], output[4 * 127];
    for (int c = 1; c <= 127; ++c) {
      input[2 * (c - 1)] = static_cast<char>(c);
      input[2 * (c - 1) + 1] = 0;
    }
    char* in = input;
    size_t inLeft = sizeof input;
    char* out = output;
    size_t outLeft = sizeof output;
    size_t rc = iconv(cd, &in, &inLeft, &out, &outLeft);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (rc == static_cast<size_t>(-1) || out - output != 127) return false;
    for (int c = 1; c <= 127; ++c)
      if (output[c - 1] != static_cast<char>(c)) return false;
    return true;
  }

  static inline const iconv_t kInvalid = reinterpret_cast<iconv_t>(-1);
  iconv_t cd_ = kInvalid;
  std::string codePage_;
  bool asciiIdentity_ = false;
};

}  // namespace

bool WideToAnsi(const char16_t* text, std::string& out) {
  out.clear();
  if (text == nullptr) return true;
  size_t units = 0;
  while (text[units] != 0) ++units;
  if (units == 0) return true;

  thread_local Converter converter;
  iconv_t cd = converter.Get(AnsiCodePageName());
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  if (converter.AsciiIdentity()) {
    size_t i = 0;
    while (i < units && text[i] < 0x80) ++i;
    if (i == units) {
      out.assign(text, text + units);
      return true;
    }
  }

  // iconv reads bytes: lay the units out little-endian whatever the host order.
  std::string input(units * 2, '\0');
  for (size_t i = 0; i < units; ++i) {
    input[2 * i] = static_cast<char>(text[i] & 0xFF);
    input[2 * i + 1] = static_cast<char>(text[i] >> 8);
  }
  char* in = input.data();
  size_t inLeft = input.size();
  std::string result;
  char buffer[256];
  bool ok = true;
  while (inLeft > 0) {
    char* outPtr = buffer;
    size_t outLeft = sizeof buffer;
    size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    result.append(buffer, outPtr - buffer);
    if (rc != static_cast<size_t>(-1)) continue;
    if (errno == E2BIG) continue;
    if (errno == EILSEQ || errno == EINVAL) {
      // Unmappable character or lone surrogate: one '?' for the whole
      // character, as WideCharToMultiByte's default character does.
      unsigned unit = static_cast<unsigned char>(in[0]) | (static_cast<unsigned char>(in[1]) << 8);
      size_t skip = 2;
      if (unit >= 0xD800 && unit < 0xDC00 && inLeft >= 4) {
        unsigned next = static_cast<unsigned char>(in[2]) | (static_cast<unsigned char>(in[3]) << 8);
        if (next >= 0xDC00 && next < 0xE000) skip = 4;
      }
      result.push_back('?');
      in += skip;
      inLeft -= skip < inLeft ? skip : inLeft;
      continue;
    }
    ok = false;
    break;
  }
  if (ok) {
    char* outPtr = buffer;
    size_t outLeft = sizeof buffer;
    iconv(cd, nullptr, nullptr, &outPtr, &outLeft);  // flush shift state
    result.append(buffer, outPtr - buffer);
  }
  if (!ok) return false;
  out = std::move(result);
  return true;
}

}  // namespace tarvo::platform
