/*
 * Gathers output in a 64 KiB block and hands it to the platform calls when the block fills or
 * before a seek, a sync or a close. The first failure is kept in error_ and stops further output
 * until the next Open clears it. Small writes bypass WriteThrough while limit_ leaves them room.
 */
#include "framework/File.h"

#include <new>

namespace tarvo::framework {

File::~File() {
  if (IsOpen()) Close();
  delete[] buffer_;
}

void File::UpdateLimit() { limit_ = IsOpen() && error_ == 0 ? buffer_ + kBufferBytes : cursor_; }

bool File::Open(const std::string& path, platform::FileCreation creation) {
  if (IsOpen()) Close();
  error_ = 0;
  cursor_ = limit_ = buffer_;
  path_ = path;
  if (buffer_ == nullptr) {
    buffer_ = new (std::nothrow) unsigned char[kBufferBytes];
    if (buffer_ == nullptr) {
      error_ = platform::kErrorNoMemory;
      return false;
    }
    cursor_ = limit_ = buffer_;
  }
  error_ = platform::OpenForWriting(path, creation, handle_);
  if (error_ != 0) return false;
  UpdateLimit();
  return true;
}

bool File::IsOpen() const { return handle_.IsOpen(); }

void File::Flush() {
  if (error_ == 0 && Buffered() > 0) error_ = platform::WriteToFile(handle_, buffer_, Buffered());
  // Rewinds even when an error kept the bytes from being written: they are dropped, and the buffer
  // is empty after each flush.
  cursor_ = buffer_;
  UpdateLimit();
}

void File::Seek(uint64_t offset) {
  if (!IsOpen()) {
    if (error_ == 0) error_ = platform::kErrorBadFile;
    return;
  }
  Flush();
  if (error_ == 0) error_ = platform::SeekFile(handle_, offset);
  UpdateLimit();
}

// Writes that fill the buffer, and every write on a closed or failed file.
void File::WriteThrough(const void* data, size_t count) {
  if (!IsOpen()) {
    if (error_ == 0) error_ = platform::kErrorBadFile;
    return;
  }
  if (error_ != 0) return;  // the first error stands; later bytes are lost anyway
  const auto* bytes = static_cast<const unsigned char*>(data);
  while (count > 0) {
    size_t room = kBufferBytes - Buffered();
    // With 65530 bytes buffered, a write of 10 copies 6, flushes the full block, then copies the
    // other 4 to its start.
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

bool File::Sync() {
  if (!IsOpen()) {
    if (error_ == 0) error_ = platform::kErrorBadFile;
    return false;
  }
  Flush();
  if (error_ == 0) error_ = platform::SyncFile(handle_);
  UpdateLimit();
  return error_ == 0;
}

bool File::Close() {
  if (!IsOpen()) return false;
  Flush();
  // Runs even after a failed flush, so the handle is not left open; an earlier error outranks the
  // one from closing.
  platform::SystemError closed = platform::CloseFile(handle_);
  if (error_ == 0) error_ = closed;
  UpdateLimit();
  return error_ == 0;
}

}  // namespace tarvo::framework
