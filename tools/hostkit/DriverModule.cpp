#include "tools/hostkit/DriverModule.h"

#include <cstdlib>
#include <filesystem>

#include "platform/DynamicLibrary.h"

namespace tarvo::hostkit {

std::unique_ptr<DriverModule> DriverModule::Load(const std::string& path, std::string& error) {
  // A module is always taken from the path given, never from a search path.
  std::string reason;
  void* handle = platform::OpenLibrary(path, reason);
  if (handle == nullptr) {
    error = "cannot load the driver module " + path + ": " + reason;
    return nullptr;
  }
  void* symbol = platform::LibrarySymbol(handle, kItDriverSymbol);
  if (symbol == nullptr) {
    platform::CloseLibrary(handle);
    error = "the driver module " + path + " does not export " + kItDriverSymbol;
    return nullptr;
  }
  return std::unique_ptr<DriverModule>(
      new DriverModule(path, handle, reinterpret_cast<ItDriverFunction>(symbol)));
}

DriverModule::~DriverModule() { platform::CloseLibrary(handle_); }

std::string DefaultDriverPath() {
  if (const char* chosen = std::getenv(kDriverPathVariable); chosen != nullptr && *chosen != 0)
    return chosen;
  std::string self = platform::ExecutablePath();
  if (self.empty()) return kDriverModuleName;
  return (std::filesystem::path(self).parent_path() / kDriverModuleName).string();
}

}  // namespace tarvo::hostkit
