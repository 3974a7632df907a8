// Files through the Win32 API. Paths are in the ANSI code page, as the host
// hands them over; they are widened for the W functions (in a buffer on the
// stack when they fit, so that removing a file needs no memory).
#include "platform/Files.h"

#include <windows.h>

#include <vector>

namespace tarvo::platform {
namespace {

// Holds the widened path for as long as the object lives. get() is null when the text cannot be
// converted or memory runs out, so callers test it before use. `text_` may point into the object
// itself, so a copy would still refer to the first object's buffer.
class WidePath {
 public:
  explicit WidePath(const std::string& path) {
    // The length of -1 counts the terminator, so up to 259 units of text fit in the 260. A longer
    // path gives 0 here and is measured below by a call without a buffer.
    int units = MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, small_, MAX_PATH);
    if (units > 0) {
      text_ = small_;
      return;
    }
    units = MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, nullptr, 0);
    if (units <= 0) return;
    try {
      large_.resize(static_cast<size_t>(units));
    } catch (...) {
      // Running out of memory ends like a path that cannot be converted: the text stays null.
      return;
    }
    if (MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, large_.data(), units) > 0)
      text_ = large_.data();
  }
  const wchar_t* get() const { return text_; }

 private:
  wchar_t small_[MAX_PATH];
  std::vector<wchar_t> large_;
  const wchar_t* text_ = nullptr;
};

// Must run right after the failing call, before a cleanup such as CloseHandle can replace the
// code. A code of 0 becomes kErrorIo, so that a failure is not taken for success.
SystemError Last() {
  DWORD error = ::GetLastError();
  return error != 0 ? error : kErrorIo;
}

HANDLE Handle(FileHandle file) { return reinterpret_cast<HANDLE>(file.value); }

}  // namespace

std::string SystemErrorText(SystemError error) {
  char* text = nullptr;
  DWORD length = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string message = length > 0 && text != nullptr ? std::string(text, length) : "";
  if (text != nullptr) LocalFree(text);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                              message.back() == ' ' || message.back() == '.'))
    message.pop_back();
  return message.empty() ? "error " + std::to_string(error) : message;
}

void SetLastError(SystemError error) { ::SetLastError(error); }
SystemError LastError() { return ::GetLastError(); }

PathKind KindOfPath(const std::string& path) {
  WidePath wide(path);
  if (wide.get() == nullptr) return PathKind::kMissing;
  DWORD attributes = GetFileAttributesW(wide.get());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    // Devices (NUL, COM1, pipes) may have no attributes: ask the handle.
    HANDLE handle = CreateFileW(wide.get(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return PathKind::kMissing;
    DWORD type = GetFileType(handle);
    CloseHandle(handle);
    return type == FILE_TYPE_DISK ? PathKind::kRegular : PathKind::kOther;
  }
  // Tested before the folder bit, since a link to a folder carries both attributes and has to be
  // reported as a link.
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return PathKind::kLink;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return PathKind::kFolder;
  HANDLE handle = CreateFileW(wide.get(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
  // The name has attributes, so it exists; when it cannot be opened to ask for its type, it counts
  // as a regular file.
  if (handle == INVALID_HANDLE_VALUE) return PathKind::kRegular;
  DWORD type = GetFileType(handle);
  CloseHandle(handle);
  return type == FILE_TYPE_DISK ? PathKind::kRegular : PathKind::kOther;
}

SystemError OpenForWriting(const std::string& path, FileCreation creation, FileHandle& file) {
  WidePath wide(path);
  if (wide.get() == nullptr) return ERROR_INVALID_NAME;
  // Others may read the file while it is being written, but cannot open it for writing or delete
  // it until it is closed.
  HANDLE handle = CreateFileW(wide.get(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                              creation == FileCreation::kNew ? CREATE_NEW : CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return Last();
  file.value = reinterpret_cast<intptr_t>(handle);
  return 0;
}

SystemError WriteToFile(FileHandle file, const void* data, size_t count) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  while (count > 0) {
    // WriteFile takes its count as a DWORD, which a large size_t would overflow. 2.5 GiB goes out
    // as pieces of 1, 1 and 0.5 GiB.
    DWORD piece = count > (1u << 30) ? (1u << 30) : static_cast<DWORD>(count);
    DWORD written = 0;
    if (!WriteFile(Handle(file), bytes, piece, &written, nullptr)) return Last();
    if (written == 0) return kErrorIo;
    bytes += written;
    count -= written;
  }
  return 0;
}

SystemError SeekFile(FileHandle file, uint64_t offset) {
  LARGE_INTEGER distance;
  distance.QuadPart = static_cast<LONGLONG>(offset);
  return SetFilePointerEx(Handle(file), distance, nullptr, FILE_BEGIN) ? 0 : Last();
}

SystemError SyncFile(FileHandle file) { return FlushFileBuffers(Handle(file)) ? 0 : Last(); }

SystemError CloseFile(FileHandle& file) {
  if (!file.IsOpen()) return kErrorBadFile;
  SystemError error = CloseHandle(Handle(file)) ? 0 : Last();
  file.value = -1;
  return error;
}

// Only the read-only attribute refuses; a missing name or a folder passes and is left for the
// rename to deal with.
SystemError CheckReplaceable(const std::string& path) {
  WidePath wide(path);
  if (wide.get() == nullptr) return ERROR_INVALID_NAME;
  DWORD attributes = GetFileAttributesW(wide.get());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return 0;
  return (attributes & FILE_ATTRIBUTE_READONLY) ? ERROR_ACCESS_DENIED : 0;
}

void CopyPermissions(const std::string&, const std::string&) {}  // the folder's ACL applies

SystemError RenameOver(const std::string& from, const std::string& to) {
  WidePath wideFrom(from), wideTo(to);
  if (wideFrom.get() == nullptr || wideTo.get() == nullptr) return ERROR_INVALID_NAME;
  // Write-through makes the call wait until the move is on the disk. Copying is not allowed, so a
  // move to another volume fails instead of becoming a slow copy.
  return MoveFileExW(wideFrom.get(), wideTo.get(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
             ? 0
             : Last();
}

SystemError RenameIfAbsent(const std::string& from, const std::string& to) {
  WidePath wideFrom(from), wideTo(to);
  if (wideFrom.get() == nullptr || wideTo.get() == nullptr) return ERROR_INVALID_NAME;
  // Without MOVEFILE_REPLACE_EXISTING a taken name makes the move fail, so the test and the rename
  // are one step.
  SystemError error = MoveFileExW(wideFrom.get(), wideTo.get(), MOVEFILE_WRITE_THROUGH) ? 0 : Last();
  if (error == ERROR_ALREADY_EXISTS) error = kErrorExists;
  // The error is already saved, so this call cannot disturb it. After a failure the caller must
  // not count on `from` for another try.
  if (error != 0) DeleteFileW(wideFrom.get());
  return error;
}

SystemError RemoveFile(const std::string& path) {
  WidePath wide(path);
  if (wide.get() == nullptr) return ERROR_INVALID_NAME;
  return DeleteFileW(wide.get()) ? 0 : Last();
}

uint32_t ProcessId() { return GetCurrentProcessId(); }

SystemError LockFile(const std::string& path, FileHandle& lock) {
  WidePath wide(path);
  if (wide.get() == nullptr) return ERROR_INVALID_NAME;
  // Full sharing lets other processes open the same file and then wait in LockFileEx; with less,
  // their open would fail instead.
  HANDLE handle = CreateFileW(wide.get(), GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return Last();
  // Offset 0 with the greatest length covers the whole file. Bytes past the end can be locked too,
  // so an empty file will do.
  OVERLAPPED whole = {};
  if (!LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &whole)) {
    SystemError error = Last();
    CloseHandle(handle);
    return error;
  }
  lock.value = reinterpret_cast<intptr_t>(handle);
  return 0;
}

void UnlockFile(FileHandle& lock) {
  if (!lock.IsOpen()) return;
  // The range has to be the very one that LockFile locked.
  OVERLAPPED whole = {};
  UnlockFileEx(Handle(lock), 0, MAXDWORD, MAXDWORD, &whole);
  CloseHandle(Handle(lock));
  lock.value = -1;
}

FileStamp StampOf(const std::string& path) {
  FileStamp stamp;
  WidePath wide(path);
  if (wide.get() == nullptr) return stamp;
  // Access 0 asks only for the file's metadata, so a stamp can be taken while others have the file
  // open.
  HANDLE handle = CreateFileW(wide.get(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return stamp;
  BY_HANDLE_FILE_INFORMATION info;
  if (GetFileInformationByHandle(handle, &info)) {
    stamp.exists = true;
    stamp.device = info.dwVolumeSerialNumber;
    // The two halves make one 64-bit number: high 1 and low 2 give 4294967298. The index
    // identifies a file only together with its volume, hence `device`.
    stamp.file = (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    stamp.size = (static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    // Counts steps of 100 ns, while the native build counts nanoseconds, so stamps from the two
    // builds cannot be compared.
    stamp.modified = (static_cast<uint64_t>(info.ftLastWriteTime.dwHighDateTime) << 32) |
                     info.ftLastWriteTime.dwLowDateTime;
  }
  CloseHandle(handle);
  return stamp;
}

}  // namespace tarvo::platform
