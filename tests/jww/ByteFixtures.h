/*
 * Gives tests two independent views of the same format. WrittenBytes captures what the code under
 * test writes, ByteReader picks single fields out of the result, and ByteBuilder assembles the
 * expected bytes without using the writer. Slice cuts out a part for comparison.
 */
#pragma once
// Helpers for byte-level tests: write into a byte vector and compare it;
// build expected byte strings by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/LittleEndian.h"
#include "jww/ByteSink.h"

namespace tarvo::jww::testing {

using Bytes = std::vector<uint8_t>;

/// Runs write on an empty byte vector and returns what it wrote.
inline Bytes WrittenBytes(const std::function<void(VectorSink&)>& write) {
  Bytes bytes;
  VectorSink sink(bytes);
  write(sink);
  return bytes;
}

/// Little-endian reads at an offset, for checking written bytes.
class ByteReader {
 public:
  // Keeps a reference and no copy, so the vector must outlive the reader.
  explicit ByteReader(const Bytes& bytes) : bytes_(bytes) {}
  template <class T>
  T At(size_t offset) const {
    T value{};
    if (offset + sizeof(T) > bytes_.size()) {
      // A read past the end marks the test as failed but lets it go on with a zero value.
      ADD_FAILURE() << "read of " << sizeof(T) << " bytes at " << offset << " beyond "
                    << bytes_.size();
      return value;
    }
    return LoadLE<T>(bytes_.data() + offset);
  }
  uint8_t U8(size_t offset) const { return At<uint8_t>(offset); }
  uint16_t U16(size_t offset) const { return At<uint16_t>(offset); }
  uint32_t U32(size_t offset) const { return At<uint32_t>(offset); }
  int32_t I32(size_t offset) const { return At<int32_t>(offset); }
  double F64(size_t offset) const { return At<double>(offset); }
  // The raw eight bytes of a double, which tell -0.0 from 0.0 where a comparison of values does
  // not.
  uint64_t Bits(size_t offset) const { return At<uint64_t>(offset); }
  std::string Text(size_t offset, size_t count) const {
    // Unlike At, a range past the end gives an empty string and records no failure.
    if (offset + count > bytes_.size()) return {};
    return std::string(bytes_.begin() + offset, bytes_.begin() + offset + count);
  }

 private:
  const Bytes& bytes_;
};

/// Expected bytes, appended field by field.
class ByteBuilder {
 public:
  ByteBuilder& U8(uint8_t v) { return Raw(&v, 1); }
  ByteBuilder& U16(uint16_t v) { return Le(v, 2); }
  ByteBuilder& U32(uint32_t v) { return Le(v, 4); }
  ByteBuilder& F64(double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    return Le(bits, 8);
  }
  ByteBuilder& Text(std::string_view text) { return Raw(text.data(), text.size()); }
  // Takes two digits at a time and skips spaces between the pairs, so every byte needs both
  // digits.
  ByteBuilder& Hex(std::string_view hex) {  // "FF FF 58 02"
    for (size_t i = 0; i < hex.size();) {
      if (hex[i] == ' ') {
        ++i;
        continue;
      }
      bytes_.push_back(static_cast<uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
      i += 2;
    }
    return *this;
  }
  const Bytes& Get() const { return bytes_; }

 private:
  ByteBuilder& Le(uint64_t v, int count) {
    // Shifts the low byte out first whatever the machine's own order: U16(0x0258) appends 58 02.
    for (int i = 0; i < count; ++i) bytes_.push_back(static_cast<uint8_t>(v >> (8 * i)));
    return *this;
  }
  ByteBuilder& Raw(const void* data, size_t count) {
    const auto* p = static_cast<const uint8_t*>(data);
    bytes_.insert(bytes_.end(), p, p + count);
    return *this;
  }
  Bytes bytes_;
};

inline Bytes Slice(const Bytes& bytes, size_t offset, size_t count) {
  if (offset > bytes.size()) return {};
  // Cuts the count to what is left: offset 3 and count 10 on five bytes give two bytes.
  count = std::min(count, bytes.size() - offset);
  return Bytes(bytes.begin() + offset, bytes.begin() + offset + count);
}

}  // namespace tarvo::jww::testing
