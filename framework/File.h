#pragma once
// The output file object: create or truncate (or create new), binary, seek,
// buffered writes, flush to the disk, close. It keeps the first error and
// reports it at close, so an incomplete file is never taken for a drawing.
// No exception leaves it.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/Files.h"

namespace tarvo::framework {

class File {
 public:
  File() = default;
  ~File();  // closes (and discards the result) when still open
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  /// Creates the file or truncates an existing one, for binary writing; with
  /// kNew the name must not exist yet.
  bool Open(const std::string& path,
            platform::FileCreation creation = platform::FileCreation::kTruncate);
  bool IsOpen() const;
  /// Moves the write position (from the start of the file).
  void Seek(uint64_t offset);
  /// Appends the bytes at the current position; errors are kept, not thrown.
  /// Inline for the common case of a small write into an open, healthy
  /// buffer: the drawing writer hands over one field at a time.
  void Write(const void* data, size_t count) {
    if (count < static_cast<size_t>(limit_ - cursor_)) [[likely]] {
      std::memcpy(cursor_, data, count);
      cursor_ += count;
      return;
    }
    WriteThrough(data, count);
  }
  /// Writes out the buffer and puts everything written on the disk; false
  /// (the error kept) when that or an earlier operation failed.
  bool Sync();
  /// Flushes and closes; true only when every write and the close succeeded.
  bool Close();
  /// True once any operation has failed.
  bool Failed() const { return error_ != 0; }
  /// The system's code of the first failure, 0 when none.
  platform::SystemError Error() const { return error_; }
  const std::string& Path() const { return path_; }

 private:
  void Flush();
  void WriteThrough(const void* data, size_t count);
  void UpdateLimit();
  size_t Buffered() const { return static_cast<size_t>(cursor_ - buffer_); }

  platform::FileHandle handle_;
  platform::SystemError error_ = 0;
  std::string path_;
  static constexpr size_t kBufferBytes = 64 * 1024;
  unsigned char* buffer_ = nullptr;
  unsigned char* cursor_ = nullptr;  // end of the buffered bytes
  // End of the room the inline path may fill: the buffer's end while the file
  // is open and without error, else cursor_ (no room), so that every write of
  // a closed or failed file takes the checked path.
  unsigned char* limit_ = nullptr;
};

}  // namespace tarvo::framework
