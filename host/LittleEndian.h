#pragma once
// Little-endian fields read from and written to bytes by offset. Host records,
// the settings block, EMF records and JWW files all fix their byte order, and
// their fields need not be aligned: a field is never read by casting the bytes
// to a struct or to a wider pointer.
//
//   uint32_t colour = LoadLE<uint32_t>(pen + kPenColourOffset);
//   StoreLE<int16_t>(block + 46, paperCode);
//
// The width is always named at the call (StoreLE does not deduce it from the
// value), as the byte count of a memcpy was. Usable in constant expressions
// over arrays of bytes; at run time on a little-endian machine both compile to
// one unaligned move.
#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace tarvo {

namespace little_endian_detail {

template <class Byte>
concept ByteLike =
    std::same_as<std::remove_cv_t<Byte>, unsigned char> ||
    std::same_as<std::remove_cv_t<Byte>, char> ||
    std::same_as<std::remove_cv_t<Byte>, signed char> ||
    std::same_as<std::remove_cv_t<Byte>, std::byte>;

/// Integers (not bool), enumerations and IEEE floating-point values.
template <class T>
concept Field = (std::is_arithmetic_v<T> && !std::same_as<T, bool>) || std::is_enum_v<T>;

template <size_t Size>
struct BitsOf;
template <>
struct BitsOf<1> { using type = uint8_t; };
template <>
struct BitsOf<2> { using type = uint16_t; };
template <>
struct BitsOf<4> { using type = uint32_t; };
template <>
struct BitsOf<8> { using type = uint64_t; };

template <class T>
using Bits = typename BitsOf<sizeof(T)>::type;

}  // namespace little_endian_detail

/// The value of type T stored little-endian in the sizeof(T) bytes at `bytes`.
template <class T, class Byte>
requires little_endian_detail::Field<T> && little_endian_detail::ByteLike<Byte>
constexpr T LoadLE(const Byte* bytes) noexcept {
  using Bits = little_endian_detail::Bits<T>;
  Bits bits = 0;
  if (std::is_constant_evaluated() || std::endian::native != std::endian::little) {
    for (size_t i = 0; i < sizeof(T); ++i) {
      bits = Bits(bits | Bits(Bits(static_cast<uint8_t>(bytes[i])) << (8 * i)));
    }
  } else {
    std::memcpy(&bits, bytes, sizeof bits);
  }
  return std::bit_cast<T>(bits);
}

/// LoadLE over an untyped record (a host's pen, a locked memory block).
template <class T>
requires little_endian_detail::Field<T>
inline T LoadLE(const void* bytes) noexcept {
  return LoadLE<T>(static_cast<const uint8_t*>(bytes));
}

/// Stores `value` little-endian into the sizeof(T) bytes at `bytes`.
template <class T, class Byte>
requires little_endian_detail::Field<T> && little_endian_detail::ByteLike<Byte> &&
         (!std::is_const_v<Byte>)
constexpr void StoreLE(Byte* bytes, std::type_identity_t<T> value) noexcept {
  using Bits = little_endian_detail::Bits<T>;
  const Bits bits = std::bit_cast<Bits>(value);
  if (std::is_constant_evaluated() || std::endian::native != std::endian::little) {
    for (size_t i = 0; i < sizeof(T); ++i) bytes[i] = static_cast<Byte>((bits >> (8 * i)) & 0xFF);
  } else {
    std::memcpy(bytes, &bits, sizeof bits);
  }
}

/// StoreLE into an untyped record.
template <class T>
requires little_endian_detail::Field<T>
inline void StoreLE(void* bytes, std::type_identity_t<T> value) noexcept {
  StoreLE<T>(static_cast<uint8_t*>(bytes), value);
}

}  // namespace tarvo
