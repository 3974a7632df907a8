// Stable LSD radix sort of 64-bit words, eleven bits a pass: the 2048 counts
// of a pass stay in the first-level cache. Only the low bits that some word
// sets are sorted, and a digit that every word shares costs no pass.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace tarvo::triangle {

/// Sorts data[0 .. n), every word below 2^bits; spare holds room for n
/// words. Returns the buffer that holds the sorted words (data or spare).
inline uint64_t* SortWords(uint64_t* data, uint64_t* spare, size_t n, int bits) {
  constexpr int kDigit = 11;
  constexpr uint64_t kMask = (uint64_t{1} << kDigit) - 1;
  const int passes = (bits + kDigit - 1) / kDigit;
  if (n < 2 || passes <= 0) return data;
  std::vector<uint32_t> counts(static_cast<size_t>(passes) << kDigit, 0);
  for (size_t i = 0; i < n; ++i) {
    const uint64_t word = data[i];
    for (int p = 0; p < passes; ++p) {
      ++counts[(static_cast<size_t>(p) << kDigit) + ((word >> (kDigit * p)) & kMask)];
    }
  }
  uint64_t* from = data;
  uint64_t* to = spare;
  for (int p = 0; p < passes; ++p) {
    uint32_t* count = &counts[static_cast<size_t>(p) << kDigit];
    const int shift = kDigit * p;
    if (count[(from[0] >> shift) & kMask] == n) continue;  // one value: no change
    uint32_t sum = 0;
    for (uint64_t v = 0; v <= kMask; ++v) {
      const uint32_t c = count[v];
      count[v] = sum;
      sum += c;
    }
    for (size_t i = 0; i < n; ++i) to[count[(from[i] >> shift) & kMask]++] = from[i];
    std::swap(from, to);
  }
  return from;
}

}  // namespace tarvo::triangle
