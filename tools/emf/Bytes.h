#pragma once
// Little-endian fields of a record, read by offset (never by casting the
// record to a struct: records need not be aligned inside the file buffer).
#include <cstdint>
#include <cstring>

#include "tools/emf/Affine.h"

namespace tarvo::emf {

inline uint32_t U32At(const char* record, uint64_t offset) {
  uint32_t value;
  std::memcpy(&value, record + offset, 4);
  return value;
}
inline int32_t I32At(const char* record, uint64_t offset) {
  int32_t value;
  std::memcpy(&value, record + offset, 4);
  return value;
}
inline int16_t I16At(const char* record, uint64_t offset) {
  int16_t value;
  std::memcpy(&value, record + offset, 2);
  return value;
}
inline uint16_t U16At(const char* record, uint64_t offset) {
  uint16_t value;
  std::memcpy(&value, record + offset, 2);
  return value;
}
inline float F32At(const char* record, uint64_t offset) {
  float value;
  std::memcpy(&value, record + offset, 4);
  return value;
}

/// A point of 16-bit (small) or 32-bit coordinates.
inline Point2 PointAt(const char* record, uint64_t offset, bool small) {
  if (small) return {double(I16At(record, offset)), double(I16At(record, offset + 2))};
  return {double(I32At(record, offset)), double(I32At(record, offset + 4))};
}

}  // namespace tarvo::emf
