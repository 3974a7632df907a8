#pragma once
// Conversions of host values without undefined behaviour.
#include <cmath>
#include <cstdint>
#include <limits>

namespace tarvo {

/// Truncates toward zero into 32 bits; values beyond the range saturate and
/// NaN gives 0 (a plain cast would be undefined behaviour for both).
inline int32_t TruncateToInt32(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (value <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

/// Truncates toward zero into unsigned 32 bits, saturating; NaN gives 0.
inline uint32_t TruncateToUint32(double value) {
  if (std::isnan(value) || value <= 0.0) return 0;
  if (value >= 4294967295.0) return std::numeric_limits<uint32_t>::max();
  return static_cast<uint32_t>(value);
}

/// 32-bit products and sums that wrap as two's complement, for formulas that
/// are defined on 32-bit integers (no signed overflow).
inline int32_t WrapMul(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
inline int32_t WrapSub(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
/// Division truncating toward zero; the one overflowing quotient wraps.
inline int32_t WrapDiv(int32_t a, int32_t b) {
  if (b == -1) return static_cast<int32_t>(0u - static_cast<uint32_t>(a));
  return a / b;
}

}  // namespace tarvo
