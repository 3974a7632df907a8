#pragma once
// Modules loaded at run time by path (dlopen / LoadLibrary), as a host loads
// a plotter driver.
#include <string>

#include "platform/Export.h"

namespace tarvo::platform {

using LibraryHandle = void*;

/// Loads the module at exactly that path (never from a search path); null and
/// a one-line reason when it cannot be loaded.
TARVO_PLATFORM_API LibraryHandle OpenLibrary(const std::string& path, std::string& error);
/// The exported symbol, or null.
TARVO_PLATFORM_API void* LibrarySymbol(LibraryHandle library, const char* name);
TARVO_PLATFORM_API void CloseLibrary(LibraryHandle library);
/// The full path of the running program; empty when it cannot be told.
TARVO_PLATFORM_API std::string ExecutablePath();

}  // namespace tarvo::platform
