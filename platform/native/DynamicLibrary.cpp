/*
 * Loads shared libraries through dlopen and looks up their symbols by name; the handle from
 * OpenLibrary goes to LibrarySymbol and at last to CloseLibrary, both of which accept null.
 */
#include "platform/DynamicLibrary.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace tarvo::platform {

LibraryHandle OpenLibrary(const std::string& path, std::string& error) {
  // dlopen searches the library path for a bare name; "./" keeps it here.
  std::string openPath = path.find('/') == std::string::npos ? "./" + path : path;
  // RTLD_NOW makes an unresolved function fail here, with a reason, instead of at its first call.
  void* handle = dlopen(openPath.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* reason = dlerror();
    error = reason != nullptr ? reason : "unknown error";
  }
  return handle;
}

void* LibrarySymbol(LibraryHandle library, const char* name) {
  return library != nullptr ? dlsym(library, name) : nullptr;
}

void CloseLibrary(LibraryHandle library) {
  if (library != nullptr) dlclose(library);
}

std::string ExecutablePath() {
  std::error_code failed;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", failed);
  // An empty string means the link could not be read.
  return failed ? std::string() : self.string();
}

}  // namespace tarvo::platform
