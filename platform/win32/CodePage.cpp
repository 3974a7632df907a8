// UTF-16 to the process's ANSI code page with WideCharToMultiByte(CP_ACP).
#include "platform/CodePage.h"

#include <windows.h>

#include <string>

namespace tarvo::platform {

std::string AnsiCodePageName() { return "CP" + std::to_string(GetACP()); }

bool WideToAnsi(const char16_t* text, std::string& out) {
  out.clear();
  if (text == nullptr || *text == 0) return true;
  const auto* wide = reinterpret_cast<const wchar_t*>(text);
  // No best-fit mapping: a character the code page lacks becomes '?' instead
  // of a look-alike (best fit turns some into '\\' or '"', which a file name
  // or a reader of the drawing would then take literally). This also gives
  // the same bytes as the native build.
  const DWORD flags = WC_NO_BEST_FIT_CHARS;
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
