// Stable LSD radix sort of records by an exact unsigned key (a member key of
// at most 64 bits), eleven bits a pass: the 2048 counts of a pass stay in
// the first-level cache, and a key of two 26-bit coordinates takes five
// passes at most. A digit that every record shares costs no pass. Unlike a
// sort on rounded keys, no run of equal keys is left to compare afterwards.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace tarvo::triangle {

/// Sorts data[0 .. n) by key, where every key is below 2^bits; spare holds
/// room for n records. Returns the buffer that holds the sorted records
/// (data or spare); equal keys keep their order.
template <typename Record>
Record* SortByKey(Record* data, Record* spare, size_t n, int bits) {
  constexpr int kDigit = 11;
  constexpr uint64_t kMask = (uint64_t{1} << kDigit) - 1;
  const int passes = (bits + kDigit - 1) / kDigit;
  if (n < 2 || passes <= 0) return data;
  std::vector<uint32_t> counts(static_cast<size_t>(passes) << kDigit, 0);
  for (size_t i = 0; i < n; ++i) {
    const uint64_t key = data[i].key;
    for (int p = 0; p < passes; ++p) {
      ++counts[(static_cast<size_t>(p) << kDigit) + ((key >> (kDigit * p)) & kMask)];
    }
  }
  Record* from = data;
  Record* to = spare;
  for (int p = 0; p < passes; ++p) {
    uint32_t* count = &counts[static_cast<size_t>(p) << kDigit];
    const int shift = kDigit * p;
    if (count[(from[0].key >> shift) & kMask] == n) continue;  // one value: no change
    uint32_t sum = 0;
    for (uint64_t v = 0; v <= kMask; ++v) {
      const uint32_t c = count[v];
      count[v] = sum;
      sum += c;
    }
    for (size_t i = 0; i < n; ++i) to[count[(from[i].key >> shift) & kMask]++] = from[i];
    std::swap(from, to);
  }
  return from;
}

}  // namespace tarvo::triangle
