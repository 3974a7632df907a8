#pragma once
// Little-endian fields of a record, read by offset (never by casting the
// record to a struct: records need not be aligned inside the file buffer).
#include <cstdint>
#include <cstring>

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

}  // namespace tarvo::emf
