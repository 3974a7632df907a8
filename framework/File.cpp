#include "framework/File.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

#if defined(_WIN32)
#include <io.h>
#define TARVO_O_BINARY O_BINARY
#else
#define TARVO_O_BINARY 0
#endif

namespace tarvo::framework {

File::~File() {
  if (IsOpen()) Close();
  delete[] buffer_;
}

void File::UpdateLimit() { limit_ = IsOpen() && error_ == 0 ? buffer_ + kBufferBytes : cursor_; }

bool File::Open(const std::string& path) {
  if (IsOpen()) Close();
  error_ = 0;
  cursor_ = limit_ = buffer_;
  path_ = path;
  if (buffer_ == nullptr) {
    buffer_ = new (std::nothrow) unsigned char[kBufferBytes];
    if (buffer_ == nullptr) {
      error_ = ENOMEM;
      return false;
    }
    cursor_ = limit_ = buffer_;
  }
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | TARVO_O_BINARY, 0666);
  if (fd_ < 0) {
    error_ = errno;
    return false;
  }
  UpdateLimit();
  return true;
}

bool File::IsOpen() const { return fd_ >= 0; }

void File::Flush() {
  const size_t buffered = Buffered();
  size_t done = 0;
  while (done < buffered && error_ == 0) {
    ssize_t n = ::write(fd_, buffer_ + done, buffered - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      error_ = errno;
    } else if (n == 0) {
      error_ = EIO;
    } else {
      done += static_cast<size_t>(n);
    }
  }
  cursor_ = buffer_;
  UpdateLimit();
}

void File::Seek(uint64_t offset) {
  if (!IsOpen()) {
    if (error_ == 0) error_ = EBADF;
    return;
  }
  Flush();
  if (error_ == 0 && ::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) < 0) error_ = errno;
  UpdateLimit();
}

// Writes that fill the buffer, and every write on a closed or failed file.
void File::WriteThrough(const void* data, size_t count) {
  if (!IsOpen()) {
    if (error_ == 0) error_ = EBADF;
    return;
  }
  if (error_ != 0) return;  // the first error stands; later bytes are lost anyway
  const auto* bytes = static_cast<const unsigned char*>(data);
  while (count > 0) {
    size_t room = kBufferBytes - Buffered();
    size_t take = count < room ? count : room;
    std::memcpy(cursor_, bytes, take);
    cursor_ += take;
    bytes += take;
    count -= take;
    if (Buffered() == kBufferBytes) {
      Flush();
      if (error_ != 0) return;
    }
  }
  UpdateLimit();
}

bool File::Close() {
  if (!IsOpen()) return false;
  Flush();
  // A file whose last name was removed meanwhile (its folder deleted) took
  // the bytes, but nobody will find them: that is no success.
  struct stat status;
  if (error_ == 0 && ::fstat(fd_, &status) == 0 && S_ISREG(status.st_mode) &&
      status.st_nlink == 0) {
    error_ = ENOENT;
  }
  if (::close(fd_) != 0 && error_ == 0) error_ = errno;
  fd_ = -1;
  UpdateLimit();
  return error_ == 0;
}

}  // namespace tarvo::framework
