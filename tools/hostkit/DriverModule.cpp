/*
 * Finds the driver module and loads it. The path comes from the environment variable or from a
 * list of places near the executable; Load then opens the library, looks up its entry function and
 * hands both to a DriverModule, which closes the library when destroyed. An entry pointer must
 * therefore not be used after its module is gone.
 */
#include "tools/hostkit/DriverModule.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/DynamicLibrary.h"

namespace tarvo::hostkit {
namespace {

// A variable set to an empty string counts as not set.
const char* ChosenDriverPath() {
  const char* chosen = std::getenv(kDriverPathVariable);
  return chosen != nullptr && *chosen != 0 ? chosen : nullptr;
}

// The error_code overload reports a path that cannot be examined as false instead of throwing.
bool IsFile(const std::string& path) {
  std::error_code failed;
  return std::filesystem::is_regular_file(path, failed);
}

std::string FolderOf(const std::string& path) {
  std::string folder = std::filesystem::path(path).parent_path().string();
  return folder.empty() ? "." : folder;
}

}  // namespace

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
    // No DriverModule owns the handle yet, so it must be closed here.
    platform::CloseLibrary(handle);
    error = "the driver module " + path + " does not export " + kItDriverSymbol;
    return nullptr;
  }
  return std::unique_ptr<DriverModule>(
      new DriverModule(path, handle, reinterpret_cast<ItDriverFunction>(symbol)));
}

DriverModule::~DriverModule() { platform::CloseLibrary(handle_); }

std::vector<std::string> DriverSearchPaths(const std::string& executable) {
  if (executable.empty()) return {kDriverModuleName};
  std::filesystem::path folder = std::filesystem::path(executable).parent_path();
  // For /opt/t/bin/tarvo the folders are /opt/t/bin and /opt/t/lib/tarvo.
  return {(folder / kDriverModuleName).string(),
          (folder.parent_path() / "lib" / "tarvo" / kDriverModuleName).string()};
}

std::string DefaultDriverPath() {
  if (const char* chosen = ChosenDriverPath()) return chosen;
  std::vector<std::string> candidates = DriverSearchPaths(platform::ExecutablePath());
  for (const std::string& candidate : candidates)
    if (IsFile(candidate)) return candidate;
  // The list is never empty, so there is a path to return even when no file exists.
  return candidates.front();
}

std::unique_ptr<DriverModule> LoadDefaultDriverModule(std::string& error) {
  const char* chosen = ChosenDriverPath();
  std::string path = DefaultDriverPath();
  // A path from the variable skips this test, so the user gets the loader's own reason for it.
  if (chosen == nullptr && !IsFile(path)) {
    std::vector<std::string> looked = DriverSearchPaths(platform::ExecutablePath());
    std::string places;
    // Two folders are joined as "A and B", three would be "A, B and C".
    for (size_t i = 0; i < looked.size(); ++i)
      places += (i == 0 ? "" : i + 1 == looked.size() ? " and " : ", ") + FolderOf(looked[i]);
    error = std::string("cannot find the driver module ") + kDriverModuleName + " (looked in " +
            places + "); set " + kDriverPathVariable + " to its path";
    return nullptr;
  }
  std::unique_ptr<DriverModule> module = DriverModule::Load(path, error);
  if (!module && chosen != nullptr)
    error += std::string(" (the module named by ") + kDriverPathVariable + ")";
  return module;
}

}  // namespace tarvo::hostkit
