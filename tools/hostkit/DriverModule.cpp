#include "tools/hostkit/DriverModule.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace tarvo::hostkit {

std::unique_ptr<DriverModule> DriverModule::Load(const std::string& path, std::string& error) {
  // dlopen searches the library path for a bare name; a module is always
  // taken from the path given.
  std::string openPath = path.find('/') == std::string::npos ? "./" + path : path;
  void* handle = dlopen(openPath.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* reason = dlerror();
    error = "cannot load the driver module " + path + ": " + (reason ? reason : "unknown error");
    return nullptr;
  }
  void* symbol = dlsym(handle, kItDriverSymbol);
  if (symbol == nullptr) {
    dlclose(handle);
    error = "the driver module " + path + " does not export " + kItDriverSymbol;
    return nullptr;
  }
  return std::unique_ptr<DriverModule>(
      new DriverModule(path, handle, reinterpret_cast<ItDriverFunction>(symbol)));
}

DriverModule::~DriverModule() { dlclose(handle_); }

std::string DefaultDriverPath() {
  if (const char* chosen = std::getenv(kDriverPathVariable); chosen != nullptr && *chosen != 0)
    return chosen;
  std::error_code failed;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", failed);
  if (failed) return kDriverModuleName;
  return (self.parent_path() / kDriverModuleName).string();
}

}  // namespace tarvo::hostkit
