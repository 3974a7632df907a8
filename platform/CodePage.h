#pragma once
// UTF-16 to the process's ANSI code page (WideCharToMultiByte with CP_ACP).
#include <string>

#include "platform/Export.h"

namespace tarvo::platform {

/// Converts the zero-terminated UTF-16 text into the ANSI code page; characters
/// that the code page lacks become '?'. False when the conversion cannot run
/// at all (out is then empty). The native build takes the code page from
/// TARVO_CODEPAGE (default CP932, the encoding JWW readers expect).
TARVO_PLATFORM_API bool WideToAnsi(const char16_t* text, std::string& out);

/// The name of the code page WideToAnsi converts into.
TARVO_PLATFORM_API std::string AnsiCodePageName();

}  // namespace tarvo::platform
