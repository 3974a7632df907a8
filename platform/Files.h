#pragma once
// Files as the operating system keeps them: create, write, flush to the disk,
// rename over another name, remove, lock, and the system's error codes with
// their text. The driver's output file and the host library's paper list are
// written through these, so that both builds replace files the same way.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/Export.h"

namespace tarvo::platform {

/// A system error code: errno in the native build, GetLastError() on
/// Windows; 0 means none.
using SystemError = uint32_t;

#if defined(_WIN32)
inline constexpr SystemError kErrorNotFound = 2;       // ERROR_FILE_NOT_FOUND
inline constexpr SystemError kErrorBadFile = 6;        // ERROR_INVALID_HANDLE
inline constexpr SystemError kErrorNoMemory = 8;       // ERROR_NOT_ENOUGH_MEMORY
inline constexpr SystemError kErrorExists = 80;        // ERROR_FILE_EXISTS
inline constexpr SystemError kErrorNameTooLong = 206;  // ERROR_FILENAME_EXCED_RANGE
inline constexpr SystemError kErrorIo = 1117;          // ERROR_IO_DEVICE
#else
inline constexpr SystemError kErrorNotFound = 2;      // ENOENT
inline constexpr SystemError kErrorBadFile = 9;       // EBADF
inline constexpr SystemError kErrorNoMemory = 12;     // ENOMEM
inline constexpr SystemError kErrorExists = 17;       // EEXIST
inline constexpr SystemError kErrorNameTooLong = 36;  // ENAMETOOLONG
inline constexpr SystemError kErrorIo = 5;            // EIO
#endif

/// The system's text for an error ("No space left on device"), without a
/// trailing full stop or line end.
TARVO_PLATFORM_API std::string SystemErrorText(SystemError error);

/// The calling thread's last error (SetLastError / GetLastError on Windows):
/// how an entry that answers 0 tells its caller why.
TARVO_PLATFORM_API void SetLastError(SystemError error);
TARVO_PLATFORM_API SystemError LastError();

/// An open file: a descriptor, or a HANDLE on Windows.
struct FileHandle {
  intptr_t value = -1;
  bool IsOpen() const { return value != -1; }
};

/// What a name stands for, without following a symbolic link.
enum class PathKind { kMissing, kRegular, kLink, kFolder, kOther };
TARVO_PLATFORM_API PathKind KindOfPath(const std::string& path);

enum class FileCreation {
  kNew,       // fails with kErrorExists when the name is taken
  kTruncate,  // creates the file or empties an existing one
};

/// Opens for binary writing; 0 or the reason.
TARVO_PLATFORM_API SystemError OpenForWriting(const std::string& path, FileCreation creation,
                                              FileHandle& file);
/// Writes all the bytes at the current position (retrying short writes).
TARVO_PLATFORM_API SystemError WriteToFile(FileHandle file, const void* data, size_t count);
TARVO_PLATFORM_API SystemError SeekFile(FileHandle file, uint64_t offset);
/// Puts what was written on the disk (fsync, FlushFileBuffers).
TARVO_PLATFORM_API SystemError SyncFile(FileHandle file);
/// Closes (the handle is empty afterwards, whatever the result).
TARVO_PLATFORM_API SystemError CloseFile(FileHandle& file);

/// 0 when this process may replace the file by a new one of the same name
/// (the name missing counts as yes; a read-only file is refused as opening
/// it for writing would be).
TARVO_PLATFORM_API SystemError CheckReplaceable(const std::string& path);
/// Gives the new file the permissions of the one it replaces (POSIX mode
/// bits; nothing to do on Windows).
TARVO_PLATFORM_API void CopyPermissions(const std::string& from, const std::string& to);
/// Renames `from` over `to` in one step, and makes the rename durable
/// (rename then the folder's fsync; MoveFileExW with replace and write-through).
/// A symbolic link at `to` is replaced itself, its target left alone.
TARVO_PLATFORM_API SystemError RenameOver(const std::string& from, const std::string& to);
/// Gives `from` the name `to` only when `to` does not exist (kErrorExists
/// otherwise); `from` is gone afterwards either way.
TARVO_PLATFORM_API SystemError RenameIfAbsent(const std::string& from, const std::string& to);
/// Removes a file's name; needs no memory in the common case.
TARVO_PLATFORM_API SystemError RemoveFile(const std::string& path);

/// This process's id, for names no other process picks.
TARVO_PLATFORM_API uint32_t ProcessId();

/// Takes an exclusive advisory lock on the file (created when missing),
/// waiting for other processes that hold it (flock / LockFileEx).
TARVO_PLATFORM_API SystemError LockFile(const std::string& path, FileHandle& lock);
/// Releases the lock and closes the file; the file stays.
TARVO_PLATFORM_API void UnlockFile(FileHandle& lock);

/// Identifies one version of a file: a rewrite by rename gives a new one.
struct FileStamp {
  bool exists = false;
  uint64_t device = 0, file = 0, size = 0, modified = 0;
  bool operator==(const FileStamp&) const = default;
};
/// The stamp of the file at `path` (exists false when there is none).
TARVO_PLATFORM_API FileStamp StampOf(const std::string& path);

}  // namespace tarvo::platform
