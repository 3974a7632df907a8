#include "tools/hostkit/InputFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <system_error>

namespace tarvo::hostkit {
namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

bool ReadInputFile(const std::string& path, std::vector<char>& bytes, std::string& error) {
  std::error_code failed;
  // A folder opens for reading on some systems and fails only at the read.
  if (std::filesystem::is_directory(path, failed)) {
    error = path + ": is a folder, not a file";
    return false;
  }
  errno = 0;
  File file(std::fopen(path.c_str(), "rb"));
  if (!file) {
    error = "cannot open " + path + ": " + std::strerror(errno != 0 ? errno : EIO);
    return false;
  }
  bytes.clear();
  // A file whose size is known takes its room once, instead of a copy at
  // every doubling; one that grows meanwhile or has no size still reads on.
  const auto size = std::filesystem::file_size(path, failed);
  if (!failed && size <= bytes.max_size()) bytes.reserve(static_cast<size_t>(size));
  char buffer[1 << 16];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0)
    bytes.insert(bytes.end(), buffer, buffer + n);
  if (std::ferror(file.get())) {
    error = "cannot read " + path + ": " + std::strerror(errno != 0 ? errno : EIO);
    return false;
  }
  return true;
}

std::string CreateFailureReason(const std::string& path) {
  std::error_code failed;
  if (std::filesystem::is_directory(path, failed)) return std::strerror(EISDIR);
  const bool existed = std::filesystem::exists(path, failed);
  errno = 0;
  // Appending creates a missing file and leaves an existing one as it is.
  File file(std::fopen(path.c_str(), "ab"));
  if (!file) return std::strerror(errno != 0 ? errno : EIO);
  file.reset();
  if (!existed) std::filesystem::remove(path, failed);
  // A drawing is written beside its target under another name first, so the
  // folder must take a new file too.
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  const std::filesystem::path probe =
      (folder.empty() ? std::filesystem::path(".") : folder) /
      (".tarvo-probe-" + std::to_string(std::hash<std::string>{}(path)));
  if (std::filesystem::exists(probe, failed)) return {};
  errno = 0;
  File created(std::fopen(probe.string().c_str(), "ab"));
  if (!created) return std::strerror(errno != 0 ? errno : EIO);
  created.reset();
  std::filesystem::remove(probe, failed);
  return {};
}

}  // namespace tarvo::hostkit
