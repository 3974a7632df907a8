#pragma once
// Fields of the host's pen, brush and font records, read by offset from their
// bytes: the layouts are fixed, while a struct's padding may differ between
// the 32- and 64-bit builds.
#include <cstdint>
#include <cstring>

namespace tarvo {

inline uint32_t ReadUint32At(const void* record, int offset) {
  uint32_t value;
  std::memcpy(&value, static_cast<const unsigned char*>(record) + offset, sizeof value);
  return value;
}

inline int32_t ReadInt32At(const void* record, int offset) {
  int32_t value;
  std::memcpy(&value, static_cast<const unsigned char*>(record) + offset, sizeof value);
  return value;
}

}  // namespace tarvo
