#pragma once
// The writer's output primitives over any byte sink: a field's bytes in
// little-endian order (see Encoding.h), one field or one string body per
// call; any buffering belongs to the sink.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "host/LittleEndian.h"
#include "jww/ByteSink.h"
#include "jww/Encoding.h"

namespace tarvo::jww {

/// The only output primitive: the bytes as they stand, handed to the sink.
template <ByteSink Sink>
void PutBytes(Sink& sink, const void* bytes, size_t count) {
  if (count > 0) sink.Write(bytes, count);
}

/// One field, little-endian.
template <ByteSink Sink, class T>
requires std::is_arithmetic_v<T>
void Put(Sink& sink, T value) {
  uint8_t bytes[sizeof value];
  StoreLE<T>(bytes, value);
  sink.Write(bytes, sizeof bytes);
}

/// Length prefix (u8; or 0xFF, u16; or 0xFF, 0xFFFF, u32), then the bytes, no terminator.
template <ByteSink Sink>
void PutCountedString(Sink& sink, std::string_view text) {
  const size_t length = text.size();
  if (length < kShortStringLimit) {
    Put(sink, static_cast<uint8_t>(length));
  } else if (length < kMediumStringLimit) {
    Put(sink, static_cast<uint8_t>(0xFF));
    Put(sink, static_cast<uint16_t>(length));
  } else {
    Put(sink, static_cast<uint8_t>(0xFF));
    Put(sink, static_cast<uint16_t>(0xFFFF));
    Put(sink, static_cast<uint32_t>(length));
  }
  PutBytes(sink, text.data(), length);
}

namespace detail {

/// The writer's side of the field lists (HeaderFields.h, RecordFields.h):
/// every field put as it stands; the names are the decoder's.
template <ByteSink Sink>
class FieldPut {
 public:
  explicit FieldPut(Sink& sink) : sink_(sink) {}

  template <class T>
  void Field(const T& value, std::string_view) {
    Put(sink_, value);
  }
  void Text(const std::string& text, std::string_view) { PutCountedString(sink_, text); }
  template <class T>
  void Absent(const T&) {}

 protected:
  Sink& sink_;
};

}  // namespace detail

}  // namespace tarvo::jww
