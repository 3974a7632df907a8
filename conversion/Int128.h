#pragma once
// A signed 128-bit integer for exact products of device coordinates (every
// build, the 32-bit ones included, where the compiler has no such type):
// two's complement, arithmetic modulo 2^128, so sums and products are exact
// while the true result fits in 127 bits.
#include <cstdint>

namespace tarvo::conversion {

class Int128 {
 public:
  constexpr Int128() = default;
  constexpr Int128(int64_t v)  // NOLINT: widening, as for built-in integers
      : hi_(v < 0 ? ~uint64_t{0} : 0), lo_(static_cast<uint64_t>(v)) {}

  friend Int128 operator+(Int128 a, Int128 b) {
    Int128 r;
    r.lo_ = a.lo_ + b.lo_;
    r.hi_ = a.hi_ + b.hi_ + (r.lo_ < a.lo_ ? 1 : 0);
    return r;
  }
  friend Int128 operator-(Int128 a) {
    Int128 r;
    r.lo_ = ~a.lo_ + 1;
    r.hi_ = ~a.hi_ + (r.lo_ == 0 ? 1 : 0);
    return r;
  }
  friend Int128 operator-(Int128 a, Int128 b) { return a + (-b); }
  friend Int128 operator*(Int128 a, Int128 b) {
#ifdef __SIZEOF_INT128__
    // One multiply where the compiler has the type (64-bit builds).
    const unsigned __int128 p = static_cast<unsigned __int128>(a.lo_) * b.lo_;
    Int128 r;
    r.lo_ = static_cast<uint64_t>(p);
    r.hi_ = static_cast<uint64_t>(p >> 64) + a.hi_ * b.lo_ + a.lo_ * b.hi_;
#else
    Int128 r = WideProduct(a.lo_, b.lo_);
    r.hi_ += a.hi_ * b.lo_ + a.lo_ * b.hi_;
#endif
    return r;
  }

  friend bool operator==(Int128 a, Int128 b) { return a.hi_ == b.hi_ && a.lo_ == b.lo_; }
  friend bool operator!=(Int128 a, Int128 b) { return !(a == b); }
  friend bool operator<(Int128 a, Int128 b) {
    const auto ah = static_cast<int64_t>(a.hi_), bh = static_cast<int64_t>(b.hi_);
    return ah != bh ? ah < bh : a.lo_ < b.lo_;
  }
  friend bool operator>(Int128 a, Int128 b) { return b < a; }
  friend bool operator<=(Int128 a, Int128 b) { return !(b < a); }
  friend bool operator>=(Int128 a, Int128 b) { return !(a < b); }

  bool Negative() const { return static_cast<int64_t>(hi_) < 0; }
  int Sign() const { return Negative() ? -1 : (hi_ == 0 && lo_ == 0 ? 0 : 1); }

  /// The nearest double but for one more rounding: high part (exact below
  /// 2^117) scaled, plus the low part.
  double ToDouble() const {
    if (Negative()) return -(-*this).ToDouble();
    return static_cast<double>(hi_) * 18446744073709551616.0 + static_cast<double>(lo_);
  }

 private:
  // The full product of two 64-bit words.
  static Int128 WideProduct(uint64_t a, uint64_t b) {
    const uint64_t a0 = a & 0xFFFFFFFFu, a1 = a >> 32, b0 = b & 0xFFFFFFFFu, b1 = b >> 32;
    const uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    const uint64_t middle = (p00 >> 32) + (p01 & 0xFFFFFFFFu) + (p10 & 0xFFFFFFFFu);
    Int128 r;
    r.lo_ = (middle << 32) | (p00 & 0xFFFFFFFFu);
    r.hi_ = p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32);
    return r;
  }

  uint64_t hi_ = 0;
  uint64_t lo_ = 0;
};

/// num / den rounded once: the whole quotient (truncated) plus the rounded
/// fraction, for den > 0 and a quotient within ±2^52; exact integer
/// quotients come out exact.
inline double RoundedQuotient(Int128 num, Int128 den) {
  const double estimate = num.ToDouble() / den.ToDouble();
  auto whole = static_cast<int64_t>(estimate);  // toward zero, within a few units
  Int128 rest = num - Int128(whole) * den;
  if (!num.Negative()) {
    while (rest.Negative()) --whole, rest = rest + den;
    while (rest >= den) ++whole, rest = rest - den;
  } else {
    while (rest > Int128(0)) ++whole, rest = rest - den;
    while (rest <= -den) --whole, rest = rest + den;
  }
  return static_cast<double>(whole) + rest.ToDouble() / den.ToDouble();
}

}  // namespace tarvo::conversion
