#pragma once
// Fields of the host's pen, brush and font records, read by offset from their
// bytes: the layouts are fixed, while a struct's padding may differ between
// the 32- and 64-bit builds.
#include <cstdint>

#include "host/LittleEndian.h"

namespace tarvo {

inline uint32_t ReadUint32At(const void* record, int offset) {
  return LoadLE<uint32_t>(static_cast<const unsigned char*>(record) + offset);
}

inline int32_t ReadInt32At(const void* record, int offset) {
  return LoadLE<int32_t>(static_cast<const unsigned char*>(record) + offset);
}

}  // namespace tarvo
