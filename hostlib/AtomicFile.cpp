#include "hostlib/AtomicFile.h"

#include <atomic>

#include "hostlib/FaultSeams.h"
#include "hostlib/HostFolder.h"
#include "platform/Files.h"

namespace tarvo::hostlib {
namespace {

std::atomic<unsigned> serial{0};

bool SeamAllows(PaperWriteStage stage, const std::string& temporaryPath) {
  return !PaperWriteFaults().Trip(stage, temporaryPath.c_str());
}

// A new file beside `path` that no other writer has: the process id and a
// serial make its name, and creating it fails when the name is taken.
platform::SystemError CreateTemporary(const std::string& path, std::string& temporaryPath,
                                      platform::FileHandle& file) {
  const std::string pid = std::to_string(platform::ProcessId());
  platform::SystemError error = platform::kErrorExists;
  for (int attempt = 0; attempt < 100 && error == platform::kErrorExists; ++attempt) {
    temporaryPath = path + ".tmp" + pid + "-" + std::to_string(serial.fetch_add(1));
    error = platform::OpenForWriting(temporaryPath, platform::FileCreation::kNew, file);
  }
  return error;
}

}  // namespace

bool WriteFileAtomically(const std::string& path, std::string_view bytes, FileExisting existing,
                         platform::SystemError* error) {
  platform::SystemError failure = 0;
  auto step = [&failure](platform::SystemError result) {
    if (failure == 0) failure = result;
    return failure == 0;
  };
  std::string temporaryPath;
  platform::FileHandle file;
  if (step(CreateTemporary(path, temporaryPath, file))) {
    // A paper list is as readable as the old one was.
    platform::CopyPermissions(path, temporaryPath);
    const size_t half = bytes.size() / 2;
    if (step(platform::WriteToFile(file, bytes.data(), half)) &&
        step(SeamAllows(PaperWriteStage::kHalfway, temporaryPath) ? 0 : platform::kErrorIo) &&
        step(platform::WriteToFile(file, bytes.data() + half, bytes.size() - half)))
      step(platform::SyncFile(file));
    step(platform::CloseFile(file));
    if (step(SeamAllows(PaperWriteStage::kBeforeRename, temporaryPath) ? 0 : platform::kErrorIo)) {
      // RenameIfAbsent takes the temporary name away either way.
      step(existing == FileExisting::kReplace ? platform::RenameOver(temporaryPath, path)
                                              : platform::RenameIfAbsent(temporaryPath, path));
    }
    if (failure != 0) platform::RemoveFile(temporaryPath);
  }
  if (error != nullptr) *error = failure;
  return failure == 0;
}

}  // namespace tarvo::hostlib
