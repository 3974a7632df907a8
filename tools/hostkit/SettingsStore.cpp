/*
 * Loads, checks and saves the driver's settings block as raw bytes, and words the warning for a
 * paper code the paper list lacks. Loading measures the file against the caller's default block,
 * so the defaults must be fetched from the driver first. Its result has three forms: the stored
 * bytes, the defaults, or an empty block, with the reason in the problem text whenever a file was
 * there but could not be used. Saving goes through a temporary file and a rename, so a failed save
 * leaves the previous file in place.
 */
#include "tools/hostkit/SettingsStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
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
#include "host/LittleEndian.h"
#include "tools/hostkit/SettingsBlock.h"

namespace tarvo::hostkit {
namespace {

// The paper code whose geometry the block holds, then width and height.
constexpr size_t kAppliedPaperCodeOffset = 348;

// Answers 0 for a block too short to hold the field, so a truncated file can be compared with the
// defaults without reading past its end.
uint16_t DriverExtra(const SettingsBytes& block) {
  if (block.size() < settings_offset::kDriverExtra + 2) return 0;
  return LoadLE<uint16_t>(block.data() + settings_offset::kDriverExtra);
}

// write may take fewer bytes than it was given, so the loop goes on from where it stopped: of 1000
// bytes with 600 taken, the next call gets data + 600 and size 400. An empty block succeeds
// without a call.
bool WriteAll(int fd, const unsigned char* data, size_t size) {
  while (size > 0) {
    ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      // A signal came before a byte was written; nothing has advanced, so the same call is
      // repeated.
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
  std::error_code failed;
  // Asked before opening, because fopen can succeed on a folder and fail only at the first read.
  // If the question itself fails, the answer is false and fopen below finds the reason.
  if (std::filesystem::is_directory(path, failed)) {
    problem = "cannot read the settings file " + path + ": " + std::strerror(EISDIR);
    return {};
  }
  // The C standard does not oblige fopen to set errno. A stale ENOENT left by an earlier call
  // would pass for a first use and hide the failure behind the defaults.
  errno = 0;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    if (errno == ENOENT) return defaults;  // first use
    problem = "cannot read the settings file " + path + ": " +
              std::strerror(errno != 0 ? errno : EIO);
    return {};
  }
  SettingsBytes stored;
  unsigned char buffer[4096];
  size_t got;
  // Far larger than any settings block: the rest need not be read.
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0 && stored.size() <= (1u << 20))
    stored.insert(stored.end(), buffer, buffer + got);
  // Taken before fclose, after which the stream may not be asked and errno may have changed.
  const int readError = std::ferror(file) ? (errno != 0 ? errno : EIO) : 0;
  std::fclose(file);
  if (readError != 0) {
    problem = "cannot read the settings file " + path + ": " + std::strerror(readError);
    return {};
  }
  if (stored.size() != defaults.size() || DriverExtra(stored) != DriverExtra(defaults)) {
    // Kept aside, so that whatever it held is not lost to the defaults.
    const std::string damaged = path + ".damaged";
    // The same error code is used again here, and a successful rename clears it. On failure the
    // file stays at its path and the note says so. Nothing is written to the path here; that is
    // left to StoreSettings.
    std::filesystem::rename(path, damaged, failed);
    problem = "the settings file " + path + " does not hold this driver's settings; " +
              (failed ? "it could not be kept aside (" + failed.message() + "); "
                      : "it is kept as " + damaged + " and ") +
              "the defaults are used and replace it";
    return defaults;
  }
  return stored;
}

std::string UnknownPaperWarning(const SettingsBytes& block, const std::vector<PaperSize>& papers) {
  if (block.size() < settings_offset::kEnd) return "";
  const SettingsChoice choice = ReadChoice(block);
  if (choice.paper == 0 || FindPaper(papers, choice.paper) != nullptr) return "";
  // The driver keeps the geometry of the paper it applied last.
  const int32_t applied = LoadLE<int32_t>(block.data() + kAppliedPaperCodeOffset);
  const int32_t width = LoadLE<int32_t>(block.data() + kAppliedPaperCodeOffset + 4);
  const int32_t height = LoadLE<int32_t>(block.data() + kAppliedPaperCodeOffset + 8);
  const PaperSize* used = FindPaper(papers, applied);
  // strnlen stops at the field's size, so a name that fills the field without a closing zero is
  // not read past its end.
  std::string name = used != nullptr ? std::string(used->name, strnlen(used->name, sizeof used->name))
                                     : "paper code " + std::to_string(applied);
  // The block counts in tenths of a millimetre: 2105 gives 210 and 5, written as 210.5.
  auto millimetres = [](int32_t tenths) {
    return std::to_string(tenths / 10) + "." + std::to_string((tenths < 0 ? -tenths : tenths) % 10);
  };
  return "the settings choose paper code " + std::to_string(choice.paper) +
         ", which the paper list lacks; the driver plots on " + name + " (code " +
         std::to_string(applied) + ", " + millimetres(width) + " x " + millimetres(height) +
         " mm)";
}

bool StoreSettings(const std::string& path, const SettingsBytes& block, std::string& error) {
  std::filesystem::path target(path);
  std::error_code failed;
  // A failure here is not reported at once: without the folder, the open below fails and gives the
  // reason.
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), failed);
  // The process id keeps two processes that save at the same time from writing into one temporary
  // file. It lies in the target's folder because a rename cannot cross file systems.
  std::string temporary = path + ".tmp." + std::to_string(::getpid());
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot write the settings file " + path + ": " + std::strerror(errno);
    return false;
  }
  // The bytes are flushed before the rename, or a crash could leave the new name on data that
  // never reached the disk.
  bool ok = WriteAll(fd, block.data(), block.size()) && ::fsync(fd) == 0;
  // Kept before close, which may set errno itself, so that a failed write or flush is reported
  // with its own reason.
  int saved = errno;
  // close stands first in the condition so that it runs even after a failed write; otherwise the
  // descriptor would leak.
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
