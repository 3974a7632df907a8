/*
 * Loads DLLs, looks up their symbols and finds the path of the running program. The handle from
 * OpenLibrary goes to LibrarySymbol and at last to CloseLibrary, both of which accept null. A
 * failed load is turned into text at once, because a later API call could replace the error code.
 */
#include "platform/DynamicLibrary.h"

#include <windows.h>

#include <string>

namespace tarvo::platform {
namespace {

std::string SystemMessage(DWORD code) {
  char* text = nullptr;
  DWORD length = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string message = length > 0 ? std::string(text, length) : "error " + std::to_string(code);
  if (text != nullptr) LocalFree(text);
  // System messages usually end in a full stop and a line break; without them the text fits into a
  // longer message.
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                              message.back() == ' ' || message.back() == '.'))
    message.pop_back();
  return message;
}

}  // namespace

LibraryHandle OpenLibrary(const std::string& path, std::string& error) {
  // A bare name would be searched for along PATH; ".\" keeps it here. The
  // module's own folder is searched for the libraries it imports.
  std::string openPath = path.find_first_of("\\/") == std::string::npos ? ".\\" + path : path;
  HMODULE module = LoadLibraryExA(openPath.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (module == nullptr) error = SystemMessage(GetLastError());
  return module;
}

void* LibrarySymbol(LibraryHandle library, const char* name) {
  if (library == nullptr) return nullptr;
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void CloseLibrary(LibraryHandle library) {
  if (library != nullptr) FreeLibrary(static_cast<HMODULE>(library));
}

std::string ExecutablePath() {
  std::string path(MAX_PATH, '\0');
  for (;;) {
    DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    // A result as long as the buffer means the path was cut off, so the buffer doubles, from 260
    // to 520 and so on. A shorter result leaves out the terminator and is the exact length.
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

}  // namespace tarvo::platform
