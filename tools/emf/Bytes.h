#pragma once
// Little-endian fields of a record, read by offset (never by casting the
// record to a struct: records need not be aligned inside the file buffer).
#include <cstdint>

#include "host/LittleEndian.h"
#include "tools/emf/Affine.h"

namespace tarvo::emf {

template <class Value>
inline Value ValueAt(const char* record, uint64_t offset) {
  return LoadLE<Value>(record + offset);
}
inline uint32_t U32At(const char* record, uint64_t offset) {
  return ValueAt<uint32_t>(record, offset);
}
inline int32_t I32At(const char* record, uint64_t offset) {
  return ValueAt<int32_t>(record, offset);
}
inline int16_t I16At(const char* record, uint64_t offset) {
  return ValueAt<int16_t>(record, offset);
}
inline uint16_t U16At(const char* record, uint64_t offset) {
  return ValueAt<uint16_t>(record, offset);
}
inline float F32At(const char* record, uint64_t offset) { return ValueAt<float>(record, offset); }

/// A point of 16-bit (small) or 32-bit coordinates.
inline Point2 PointAt(const char* record, uint64_t offset, bool small) {
  if (small) return {double(I16At(record, offset)), double(I16At(record, offset + 2))};
  return {double(I32At(record, offset)), double(I32At(record, offset + 4))};
}

}  // namespace tarvo::emf
