/*
 * Picks the host's folder from the environment and turns host paths into paths of this system.
 * ParentFolder and EnsureFolder work as a pair: the first cuts the file name off a native path,
 * the second creates what remains.
 */
#include "hostlib/HostFolder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#if !defined(_WIN32)
#include <pwd.h>
#include <unistd.h>
#endif

namespace tarvo::hostlib {
namespace {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

bool IsSeparator(char c) {
#if defined(_WIN32)
  return c == '/' || c == '\\';
#else
  return c == '/';
#endif
}

std::string WithoutTrailingSeparators(std::string path) {
  while (!path.empty() && IsSeparator(path.back())) path.pop_back();
  return path;
}

#if !defined(_WIN32)
std::string UserHome() {
  std::string home = Environment("HOME");
  if (home.empty()) {
    // getpwuid answers from storage that a later call may overwrite, so the folder is copied at
    // once.
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
      home = entry->pw_dir;
    }
  }
  return home;
}

#endif

}  // namespace

std::string ResolveHostFolder() {
  if (std::string home = Environment("TARVO_HOME"); !home.empty()) {
    return WithoutTrailingSeparators(NativePath(home));
  }
#if defined(_WIN32)
  std::string data = Environment("LOCALAPPDATA");
  if (data.empty()) data = Environment("APPDATA");
  if (!data.empty()) return WithoutTrailingSeparators(data) + "\\tarvo";
  return "tarvo";
#else
  // The XDG rules ignore a relative data folder.
  if (std::string data = Environment("XDG_DATA_HOME"); !data.empty() && data.front() == '/') {
    // Stripping before joining keeps a single separator: "/data/" gives "/data/tarvo", and "/"
    // gives "/tarvo".
    return WithoutTrailingSeparators(data) + "/tarvo";
  }
  std::string home = UserHome();
  // Without any home the current folder is the only place left.
  if (home.empty()) return "tarvo";
  return WithoutTrailingSeparators(home) + "/.local/share/tarvo";
#endif
}

std::string NativePath(std::string_view hostPath) {
  std::string path(hostPath);
#if !defined(_WIN32)
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
#endif
  return path;
}

bool EnsureFolder(const std::string& folder) {
  // ParentFolder answers "" for a bare file name; that means the current folder, so there is
  // nothing to create.
  if (folder.empty()) return true;
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  // The folder's state decides, not the error of the creation: a plain file of that name gives
  // false.
  return std::filesystem::is_directory(folder, error);
}

std::string ParentFolder(const std::string& path) {
  // For "/home/a/list.per" end stops at 8, just after the last separator, and cut then drops to 7,
  // giving "/home/a".
  size_t end = path.size();
  while (end > 0 && !IsSeparator(path[end - 1])) --end;
  if (end == 0) return "";
  // Keep the root itself ("/paper" lives in "/").
  size_t cut = end;
  while (cut > 1 && IsSeparator(path[cut - 1])) --cut;
  return path.substr(0, cut);
}

}  // namespace tarvo::hostlib
