#include "driver/OutputFile.h"

#include <atomic>

namespace tarvo {
namespace {

std::atomic<unsigned> serial{0};

// "DIR/NAME" -> "DIR/" (empty for a bare name); both separators count, as
// a Windows host may use either.
std::string FolderPart(const std::string& path) {
  size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? "" : path.substr(0, cut + 1);
}

}  // namespace

bool OutputFile::Open(const std::string& target) {
  Abandon();
  target_ = target;
  temporary_.clear();
  error_ = 0;
  if (target.empty()) {
    error_ = platform::kErrorNotFound;
    return false;
  }
  const platform::PathKind kind = platform::KindOfPath(target);
  if (kind == platform::PathKind::kOther || kind == platform::PathKind::kFolder) {
    // A device or a pipe has no old drawing to keep (a folder fails to open).
    return file_.Open(target, platform::FileCreation::kTruncate);
  }
  if (kind == platform::PathKind::kRegular) {
    // A file this process may not overwrite stays refused, as opening it would be.
    error_ = platform::CheckReplaceable(target);
    if (error_ != 0) return false;
  }
  const std::string pid = std::to_string(platform::ProcessId());
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string tag = kTemporaryMarker + pid + "-" + std::to_string(serial.fetch_add(1)) +
                            kTemporarySuffix;
    temporary_ = target + tag;
    if (file_.Open(temporary_, platform::FileCreation::kNew)) break;
    // A name too long with the tag: a hidden one in the same folder.
    if (file_.Error() == platform::kErrorNameTooLong) {
      temporary_ = FolderPart(target) + tag;
      if (file_.Open(temporary_, platform::FileCreation::kNew)) break;
    }
    if (file_.Error() != platform::kErrorExists) {
      temporary_.clear();
      return false;
    }
  }
  if (!file_.IsOpen()) {
    temporary_.clear();
    return false;
  }
  if (kind == platform::PathKind::kRegular) platform::CopyPermissions(target, temporary_);
  return true;
}

bool OutputFile::Commit() {
  if (!file_.IsOpen()) {
    if (error_ == 0) error_ = file_.Error() != 0 ? file_.Error() : platform::kErrorBadFile;
    Abandon();
    return false;
  }
  if (temporary_.empty()) return file_.Close();  // a device: its close tells
  bool written = file_.Sync();
  written = file_.Close() && written;
  if (written) {
    error_ = platform::RenameOver(temporary_, target_);
    written = error_ == 0;
  }
  if (!written) {
    Abandon();
    return false;
  }
  temporary_.clear();
  return true;
}

void OutputFile::Abandon() noexcept {
  if (file_.IsOpen()) file_.Close();
  if (!temporary_.empty()) {
    platform::RemoveFile(temporary_);
    temporary_.clear();
  }
}

}  // namespace tarvo
