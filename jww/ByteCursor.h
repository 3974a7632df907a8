/*
 * Steps a decoder forward through bytes it does not own. Each read checks the remaining count,
 * copies the value out and then advances, so the offset never passes the size and a failed check
 * leaves it where it was. CountedString is the exception: its prefix is already consumed when the
 * length proves too large.
 */
#pragma once
// Bounds-checked little-endian reads over a byte range, for the decoder.
// Every read either succeeds within the range or throws DecodeError naming
// the offset where the value should have started.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "host/LittleEndian.h"
#include "jww/Encoding.h"

namespace tarvo::jww {

class DecodeError : public std::runtime_error {
 public:
  DecodeError(size_t offset, const std::string& message)
      : std::runtime_error("at byte " + std::to_string(offset) + ": " + message), offset_(offset) {}
  size_t Offset() const { return offset_; }

 private:
  size_t offset_;
};

class ByteCursor {
 public:
  // Only the pointer is kept, so the bytes must outlive the cursor; returned strings are copies.
  ByteCursor(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  size_t Offset() const { return offset_; }
  size_t Remaining() const { return size_ - offset_; }
  bool AtEnd() const { return offset_ == size_; }

  template <class T>
  requires std::is_arithmetic_v<T> T Get(std::string_view what) {
    Need(sizeof(T), what);
    const T value = LoadLE<T>(data_ + offset_);
    offset_ += sizeof(T);
    return value;
  }
  template <class T>
  void Get(T& value, std::string_view what) {
    // Takes the width to read from the variable's type, so changing a field's type changes how
    // many bytes are consumed.
    value = Get<T>(what);
  }

  /// Length prefix (u8; 0xFF u16; 0xFF 0xFFFF u32), then that many bytes.
  std::string CountedString(std::string_view what) {
    // Kept so that a length too large is reported at its prefix, not at the text behind it.
    const size_t start = offset_;
    size_t length = Get<uint8_t>(what);
    // A length of 300 is stored as FF 2C 01. 255 needs the longer form as well, since a lone FF
    // announces it.
    if (length == 0xFF) {
      length = Get<uint16_t>(what);
      if (length == 0xFFFF) length = Get<uint32_t>(what);
    }
    // Checked before the string is built, so a corrupt 32-bit length cannot demand gigabytes of
    // memory.
    if (length > Remaining()) {
      throw DecodeError(start, std::string(what) + ": string of " + std::to_string(length) +
                                   " bytes, but only " + std::to_string(Remaining()) +
                                   " bytes follow");
    }
    std::string text(reinterpret_cast<const char*>(data_ + offset_), length);
    offset_ += length;
    return text;
  }

  std::string Bytes(size_t count, std::string_view what) {
    Need(count, what);
    std::string text(reinterpret_cast<const char*>(data_ + offset_), count);
    offset_ += count;
    return text;
  }

  [[noreturn]] void Fail(size_t offset, const std::string& message) const {
    throw DecodeError(offset, message);
  }

 private:
  void Need(size_t count, std::string_view what) const {
    // Compared with what is left rather than adding count to the offset, a sum that could wrap
    // around.
    if (count > Remaining()) {
      throw DecodeError(offset_, "file ends inside " + std::string(what) + " (needs " +
                                     std::to_string(count) + " bytes, " +
                                     std::to_string(Remaining()) + " left)");
    }
  }

  const uint8_t* data_;
  size_t size_;
  size_t offset_ = 0;
};

}  // namespace tarvo::jww
