// Stable LSD radix sort of 64-bit words by their low bits, eleven bits a
// pass: the 2048 counts of a pass stay in the first-level cache, and a digit
// that every word shares costs no pass. Bits above the sorted ones ride
// along in their order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace tarvo::triangle {

/// Sorts data[0 .. n) by the low `bits` bits of each word, words of equal
/// low bits in their order; spare holds room for n words. Returns the
/// buffer that holds the sorted words (data or spare).
inline uint64_t* SortWords(uint64_t* data, uint64_t* spare, size_t n, int bits) {
  constexpr int kDigit = 11;
  constexpr int kMaxPasses = (64 + kDigit - 1) / kDigit;
  const int passes = (bits + kDigit - 1) / kDigit;
  if (n < 2 || passes <= 0) return data;
  uint64_t masks[kMaxPasses];
  for (int p = 0; p < passes; ++p) {
    const int width = bits - kDigit * p < kDigit ? bits - kDigit * p : kDigit;
    masks[p] = (uint64_t{1} << width) - 1;
  }
  std::vector<uint32_t> counts(static_cast<size_t>(passes) << kDigit, 0);
  for (size_t i = 0; i < n; ++i) {
    const uint64_t word = data[i];
    for (int p = 0; p < passes; ++p) {
      ++counts[(static_cast<size_t>(p) << kDigit) + ((word >> (kDigit * p)) & masks[p])];
    }
  }
  uint64_t* from = data;
  uint64_t* to = spare;
  for (int p = 0; p < passes; ++p) {
    uint32_t* count = &counts[static_cast<size_t>(p) << kDigit];
    const int shift = kDigit * p;
    const uint64_t mask = masks[p];
    if (count[(from[0] >> shift) & mask] == n) continue;  // one value: no change
    uint32_t sum = 0;
    for (uint64_t v = 0; v <= mask; ++v) {
      const uint32_t c = count[v];
      count[v] = sum;
      sum += c;
    }
    for (size_t i = 0; i < n; ++i) to[count[(from[i] >> shift) & mask]++] = from[i];
    std::swap(from, to);
  }
  return from;
}

}  // namespace tarvo::triangle
