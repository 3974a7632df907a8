#include "tools/hostkit/SettingsStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#if defined(_WIN32)
#  include <io.h>
#  define O_CLOEXEC O_BINARY  // not inherited by default; bytes kept as they are
#  define fsync _commit
#endif

#include "host/HostLibrary.h"
#include "tools/hostkit/SettingsBlock.h"

namespace tarvo::hostkit {
namespace {

uint16_t DriverExtra(const SettingsBytes& block) {
  uint16_t value = 0;
  if (block.size() >= settings_offset::kDriverExtra + 2)
    std::memcpy(&value, block.data() + settings_offset::kDriverExtra, 2);
  return value;
}

bool WriteAll(int fd, const unsigned char* data, size_t size) {
  while (size > 0) {
    ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

}  // namespace

std::string DefaultSettingsPath() {
  const char* folder = VemuGetAppFullPath();
  std::filesystem::path base = folder != nullptr ? folder : ".";
  return (base / kSettingsFileName).string();
}

SettingsBytes LoadStoredSettings(const std::string& path, const SettingsBytes& defaults,
                                 std::string& problem) {
  problem.clear();
  std::ifstream in(path, std::ios::binary);
  if (!in) return defaults;  // first use
  SettingsBytes stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (stored.size() != defaults.size() || DriverExtra(stored) != DriverExtra(defaults)) {
    problem = "the settings file " + path + " does not hold this driver's settings; " +
              "the defaults are used and replace it";
    return defaults;
  }
  return stored;
}

bool StoreSettings(const std::string& path, const SettingsBytes& block, std::string& error) {
  std::filesystem::path target(path);
  std::error_code failed;
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), failed);
  std::string temporary = path + ".tmp." + std::to_string(::getpid());
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot write the settings file " + path + ": " + std::strerror(errno);
    return false;
  }
  bool ok = WriteAll(fd, block.data(), block.size()) && ::fsync(fd) == 0;
  int saved = errno;
  ok = (::close(fd) == 0) && ok;
  // std::filesystem::rename replaces an existing file on every platform
  // (std::rename does not on Windows).
  std::error_code renamed;
  if (ok) std::filesystem::rename(temporary, path, renamed);
  if (ok && !renamed) return true;
  std::string reason = ok ? renamed.message() : std::strerror(saved);
  ::unlink(temporary.c_str());
  error = "cannot write the settings file " + path + ": " + reason;
  return false;
}

}  // namespace tarvo::hostkit
