// Files through POSIX calls.
#include "platform/Files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tarvo::platform {
namespace {

// Each thread has its own value, and only SetLastError changes it: the functions below return
// their errors instead.
thread_local SystemError lastError = 0;

// Must run before another call can change errno. The fallback keeps a failure from being returned
// as 0, which means success.
SystemError Errno() { return errno != 0 ? static_cast<SystemError>(errno) : kErrorIo; }

int Descriptor(FileHandle file) { return static_cast<int>(file.value); }

// The folder that holds `path` ("." for a bare name), in a small buffer of
// the caller's: the rename's flush runs where memory may have run out.
bool FolderOf(const std::string& path, char* out, size_t room) {
  size_t end = path.rfind('/');
  if (end == std::string::npos) {
    std::strcpy(out, ".");
    return true;
  }
  if (end == 0) end = 1;  // "/name" lives in "/"
  // The terminator needs a byte too, so a folder exactly as long as the buffer is refused. For
  // "out/a.txt" `end` is 3, and four bytes are written.
  if (end >= room) return false;
  std::memcpy(out, path.data(), end);
  out[end] = '\0';
  return true;
}

// A rename is durable only once the folder's entry is on the disk.
void SyncFolderOf(const std::string& path) {
  char folder[4096];
  if (!FolderOf(path, folder, sizeof folder)) return;
  int fd = ::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // The rename has already happened by now, so a folder that cannot be opened is passed over, not
  // reported.
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

std::string SystemErrorText(SystemError error) {
  char buffer[256];
  // The GNU strerror_r answers its own pointer.
  const char* text = strerror_r(static_cast<int>(error), buffer, sizeof buffer);
  return text != nullptr ? text : "error " + std::to_string(error);
}

void SetLastError(SystemError error) { lastError = error; }
SystemError LastError() { return lastError; }

// lstat looks at the name itself, so a link is kLink even when its target is gone. Any lstat
// failure, not just an absent name, gives kMissing.
PathKind KindOfPath(const std::string& path) {
  struct stat status;
  if (::lstat(path.c_str(), &status) != 0) return PathKind::kMissing;
  if (S_ISREG(status.st_mode)) return PathKind::kRegular;
  if (S_ISLNK(status.st_mode)) return PathKind::kLink;
  if (S_ISDIR(status.st_mode)) return PathKind::kFolder;
  return PathKind::kOther;
}

SystemError OpenForWriting(const std::string& path, FileCreation creation, FileHandle& file) {
  // With kNew, O_EXCL makes the open fail when the name is taken, even by a link; otherwise the
  // old content is cut off on opening.
  const int flags = O_WRONLY | O_CREAT | O_CLOEXEC |
                    (creation == FileCreation::kNew ? O_EXCL : O_TRUNC);
  int fd;
  do {
    fd = ::open(path.c_str(), flags, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return Errno();
  file.value = fd;
  return 0;
}

SystemError WriteToFile(FileHandle file, const void* data, size_t count) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  while (count > 0) {
    // write may take fewer bytes than offered: if 4 of 10 are taken, the next round offers 6,
    // starting at the fifth byte.
    ssize_t n = ::write(Descriptor(file), bytes, count);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Errno();
    }
    if (n == 0) return kErrorIo;
    bytes += n;
    count -= static_cast<size_t>(n);
  }
  return 0;
}

SystemError SeekFile(FileHandle file, uint64_t offset) {
  return ::lseek(Descriptor(file), static_cast<off_t>(offset), SEEK_SET) < 0 ? Errno() : 0;
}

SystemError SyncFile(FileHandle file) {
  while (::fsync(Descriptor(file)) != 0) {
    if (errno != EINTR) return Errno();
  }
  return 0;
}

SystemError CloseFile(FileHandle& file) {
  if (!file.IsOpen()) return kErrorBadFile;
  // After EINTR the descriptor is gone on Linux: never close it twice.
  int result = ::close(Descriptor(file));
  SystemError error = result != 0 && errno != EINTR ? Errno() : 0;
  // Reset even after an error: the number may soon belong to another open file, which a second
  // close would hit.
  file.value = -1;
  return error;
}

// A rename asks for rights on the folder, not on the file it replaces, so a read-only file would
// be lost without complaint; this refuses it beforehand. A missing name, or anything but a regular
// file, passes.
SystemError CheckReplaceable(const std::string& path) {
  struct stat status;
  if (::lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return 0;
  return ::access(path.c_str(), W_OK) == 0 ? 0 : Errno();
}

void CopyPermissions(const std::string& from, const std::string& to) {
  struct stat status;
  if (::stat(from.c_str(), &status) == 0 && S_ISREG(status.st_mode))
    ::chmod(to.c_str(), status.st_mode & 07777);
}

SystemError RenameOver(const std::string& from, const std::string& to) {
  // rename swaps the name in one step, so `to` is either the old file or the new one. Both paths
  // must be on the same file system.
  if (::rename(from.c_str(), to.c_str()) != 0) return Errno();
  SyncFolderOf(to);
  return 0;
}

SystemError RenameIfAbsent(const std::string& from, const std::string& to) {
  // A hard link takes the name only while it is free; the old name goes either way.
  SystemError error = ::link(from.c_str(), to.c_str()) == 0 ? 0 : Errno();
  ::unlink(from.c_str());
  if (error == 0) SyncFolderOf(to);
  return error;
}

SystemError RemoveFile(const std::string& path) {
  return ::unlink(path.c_str()) == 0 ? 0 : Errno();
}

uint32_t ProcessId() { return static_cast<uint32_t>(::getpid()); }

SystemError LockFile(const std::string& path, FileHandle& lock) {
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return Errno();
  while (::flock(fd, LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    SystemError error = Errno();
    ::close(fd);
    return error;
  }
  // The lock lasts as long as this open descriptor, so the caller has to keep it until UnlockFile.
  // The lock file itself stays on the disk.
  lock.value = fd;
  return 0;
}

void UnlockFile(FileHandle& lock) {
  if (!lock.IsOpen()) return;
  ::flock(Descriptor(lock), LOCK_UN);
  ::close(Descriptor(lock));
  lock.value = -1;
}

FileStamp StampOf(const std::string& path) {
  FileStamp stamp;
  struct stat status;
  // stat follows links, so the stamp describes the target.
  if (::stat(path.c_str(), &status) != 0) return stamp;
  stamp.exists = true;
  stamp.device = static_cast<uint64_t>(status.st_dev);
  stamp.file = static_cast<uint64_t>(status.st_ino);
  stamp.size = static_cast<uint64_t>(status.st_size);
  // Whole nanoseconds: 2 s and 5 ns give 2000000005.
  stamp.modified = static_cast<uint64_t>(status.st_mtim.tv_sec) * 1000000000u +
                   static_cast<uint64_t>(status.st_mtim.tv_nsec);
  return stamp;
}

}  // namespace tarvo::platform
