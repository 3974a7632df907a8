// UTF-16 to the process's ANSI code page with WideCharToMultiByte(CP_ACP).
#include "platform/CodePage.h"

#include <windows.h>

#include <string>

namespace tarvo::platform {

std::string AnsiCodePageName() { return "CP" + std::to_string(GetACP()); }

bool WideToAnsi(const char16_t* text, std::string& out) {
  out.clear();
  if (text == nullptr || *text == 0) return true;
  // A character outside the code page is one '?', also when it takes a
  // surrogate pair (the system would write one per unit): the same bytes as
  // the native build. Only UTF-8 holds such characters.
  const bool keepPairs = GetACP() == CP_UTF8;
  std::u16string units;
  for (const char16_t* at = text; *at != 0; ++at) {
    bool pair = !keepPairs && *at >= 0xD800 && *at < 0xDC00 && at[1] >= 0xDC00 && at[1] < 0xE000;
    units.push_back(pair ? u'?' : *at);
    if (pair) ++at;
  }
  const auto* wide = reinterpret_cast<const wchar_t*>(units.c_str());
  // No best-fit mapping: a character the code page lacks becomes '?' instead
  // of a look-alike (best fit turns some into '\\' or '"', which a file name
  // or a reader of the drawing would then take literally). This also gives
  // the same bytes as the native build.
  const DWORD flags = keepPairs ? 0 : WC_NO_BEST_FIT_CHARS;  // UTF-8 takes no such flag
  int bytes = WideCharToMultiByte(CP_ACP, flags, wide, -1, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return false;
  std::string result(static_cast<size_t>(bytes), '\0');
  if (WideCharToMultiByte(CP_ACP, flags, wide, -1, result.data(), bytes, nullptr, nullptr) != bytes)
    return false;
  result.resize(static_cast<size_t>(bytes) - 1);  // the terminator
  out = std::move(result);
  return true;
}

}  // namespace tarvo::platform
