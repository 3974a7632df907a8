#pragma once
// The output file object: create or truncate, binary, seek, buffered writes,
// close. It keeps the first error and reports it at close, so an incomplete
// file is never taken for a drawing. No exception leaves it.
#include <cstddef>
#include <cstdint>
#include <string>

namespace tarvo::framework {

class File {
 public:
  File() = default;
  ~File();  // closes (and discards the result) when still open
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  /// Creates the file or truncates an existing one, for binary writing.
  bool Open(const std::string& path);
  bool IsOpen() const;
  /// Moves the write position (from the start of the file).
  void Seek(uint64_t offset);
  /// Appends the bytes at the current position; errors are kept, not thrown.
  void Write(const void* data, size_t count);
  /// Flushes and closes; true only when every write and the close succeeded.
  bool Close();
  /// True once any operation has failed.
  bool Failed() const { return error_ != 0; }
  /// errno of the first failure, 0 when none.
  int Error() const { return error_; }
  const std::string& Path() const { return path_; }

 private:
  void Flush();

  int fd_ = -1;
  int error_ = 0;
  std::string path_;
  static constexpr size_t kBufferBytes = 64 * 1024;
  unsigned char* buffer_ = nullptr;
  size_t buffered_ = 0;
};

}  // namespace tarvo::framework
