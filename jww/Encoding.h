#pragma once
// The value encodings of a JWW file: little-endian integers and IEEE 754
// doubles (host/LittleEndian.h both ways), no gaps; CountedString is the
// length-prefixed string form of the archive the drawing format is stored with.
#include <cstddef>
#include <cstdint>

namespace tarvo::jww {

/// A length below this is one byte.
inline constexpr size_t kShortStringLimit = 0xFF;
/// A length below this (and at least kShortStringLimit) is 0xFF then u16.
inline constexpr size_t kMediumStringLimit = 0xFFFE;

/// Bytes of the length prefix that a CountedString of this length carries.
constexpr size_t CountedStringPrefixSize(size_t length) {
  return length < kShortStringLimit ? 1 : length < kMediumStringLimit ? 3 : 7;
}

// Archive stream tags.
inline constexpr uint16_t kNewClassTag = 0xFFFF;
inline constexpr uint16_t kClassTag = 0x8000;
inline constexpr uint16_t kBigObjectTag = 0x7FFF;
inline constexpr uint32_t kBigClassTag = 0x80000000;
/// A count below this is u16; larger ones are 0xFFFF then u32.
inline constexpr uint32_t kShortCountLimit = 0xFFFF;

inline constexpr size_t kAttributesBytes = 15;

}  // namespace tarvo::jww
