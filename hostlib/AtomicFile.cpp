#include "hostlib/AtomicFile.h"

#include <atomic>
#include <cerrno>

#include "hostlib/HostFolder.h"
#include "hostlib/WriteFaults.h"

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tarvo::hostlib {
namespace {

std::atomic<TarvoPaperWriteHook> writeHook{nullptr};

bool HookAllows(int stage, const std::string& temporaryPath) {
  TarvoPaperWriteHook hook = writeHook.load();
  return hook == nullptr || hook(stage, temporaryPath.c_str()) != 0;
}

#if defined(_WIN32)

using Descriptor = int;

Descriptor CreateTemporary(const std::string& path, std::string& temporaryPath) {
  static std::atomic<unsigned> serial{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporaryPath =
        path + ".tmp" + std::to_string(_getpid()) + "-" + std::to_string(serial.fetch_add(1));
    int fd = _open(temporaryPath.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY,
                   _S_IREAD | _S_IWRITE);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

bool WriteAll(Descriptor fd, const char* bytes, size_t size) {
  while (size > 0) {
    unsigned piece = size > (1u << 30) ? (1u << 30) : static_cast<unsigned>(size);
    int written = _write(fd, bytes, piece);
    if (written <= 0) return false;
    bytes += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

bool Flush(Descriptor fd) { return _commit(fd) == 0; }
bool Close(Descriptor fd) { return _close(fd) == 0; }
void Remove(const std::string& path) { _unlink(path.c_str()); }

bool Rename(const std::string& from, const std::string& to, bool replace) {
  DWORD flags = MOVEFILE_WRITE_THROUGH | (replace ? MOVEFILE_REPLACE_EXISTING : 0);
  return MoveFileExA(from.c_str(), to.c_str(), flags) != 0;
}

void FlushFolder(const std::string&) {}  // MOVEFILE_WRITE_THROUGH did it

#else

using Descriptor = int;

Descriptor CreateTemporary(const std::string& path, std::string& temporaryPath) {
  temporaryPath = path + ".tmpXXXXXX";
  int fd = mkstemp(temporaryPath.data());
  if (fd < 0) return -1;
  // mkstemp makes the file private; a paper list is as readable as the old one was.
  struct stat old;
  mode_t mode = stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
  fchmod(fd, mode);
  return fd;
}

bool WriteAll(Descriptor fd, const char* bytes, size_t size) {
  while (size > 0) {
    ssize_t written = write(fd, bytes, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

bool Flush(Descriptor fd) {
  while (fsync(fd) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

bool Close(Descriptor fd) { return close(fd) == 0 || errno == EINTR; }
void Remove(const std::string& path) { unlink(path.c_str()); }
// Without replacing, a hard link puts the file in place only if the name is
// free; the temporary name is removed by the caller either way.
bool Rename(const std::string& from, const std::string& to, bool replace) {
  if (replace) return rename(from.c_str(), to.c_str()) == 0;
  return link(from.c_str(), to.c_str()) == 0;
}

// The rename itself is durable only once the folder's entry is on the disk.
void FlushFolder(const std::string& folder) {
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

#endif

}  // namespace

bool WriteFileAtomically(const std::string& path, std::string_view bytes, FileExisting existing) {
  const bool replace = existing == FileExisting::kReplace;
  std::string temporaryPath;
  Descriptor fd = CreateTemporary(path, temporaryPath);
  if (fd < 0) return false;
  size_t half = bytes.size() / 2;
  bool ok = WriteAll(fd, bytes.data(), half) &&
            HookAllows(kTarvoPaperWriteHalfway, temporaryPath) &&
            WriteAll(fd, bytes.data() + half, bytes.size() - half) && Flush(fd);
  ok = Close(fd) && ok;
  ok = ok && HookAllows(kTarvoPaperWriteBeforeRename, temporaryPath) &&
       Rename(temporaryPath, path, replace);
  if (!ok || !replace) Remove(temporaryPath);
  if (!ok) return false;
  std::string folder = ParentFolder(path);
  FlushFolder(folder.empty() ? "." : folder);
  return true;
}

}  // namespace tarvo::hostlib

extern "C" HDI_API void TarvoSetPaperWriteHook(TarvoPaperWriteHook hook) {
  tarvo::hostlib::writeHook.store(hook);
}
