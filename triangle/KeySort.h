// Stable radix sort of 64-bit words by their low bits. Bits above the
// sorted ones ride along in their order.
//
// Up to a quarter million words go through least-significant-digit passes of
// eleven bits: the 2048 counts of a pass stay in the first-level cache, and
// a digit that every word shares costs no pass. Beyond that every pass
// scatters across more memory than the cache holds (a million words: 2.5
// times slower a word), so one pass on the top digit splits the words into
// buckets of some 4096, and each bucket is sorted on the remaining bits
// where it lies, in the cache.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace tarvo::triangle {

namespace key_sort {

// Up to this many words the passes over all of them are as quick a word as
// the buckets' (measured: at 300,000 the two ways are even).
inline constexpr size_t kInCache = size_t{1} << 18;
// Buckets this small are sorted by insertion: counting costs more.
inline constexpr size_t kByInsertion = 24;

inline uint64_t Mask(int width) { return width >= 64 ? ~uint64_t{0} : (uint64_t{1} << width) - 1; }

// Least-significant-digit passes of `digit` bits over the low `bits` bits.
inline uint64_t* DigitPasses(uint64_t* data, uint64_t* spare, size_t n, int bits, int digit) {
  constexpr int kMaxPasses = 64;
  const int passes = (bits + digit - 1) / digit;
  if (n < 2 || passes <= 0) return data;
  uint64_t masks[kMaxPasses];
  for (int p = 0; p < passes; ++p)
    masks[p] = Mask(bits - digit * p < digit ? bits - digit * p : digit);
  std::vector<uint32_t> counts(static_cast<size_t>(passes) << digit, 0);
  for (size_t i = 0; i < n; ++i) {
    const uint64_t word = data[i];
    for (int p = 0; p < passes; ++p) {
      ++counts[(static_cast<size_t>(p) << digit) + ((word >> (digit * p)) & masks[p])];
    }
  }
  uint64_t* from = data;
  uint64_t* to = spare;
  for (int p = 0; p < passes; ++p) {
    uint32_t* count = &counts[static_cast<size_t>(p) << digit];
    const int shift = digit * p;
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

// Stable insertion sort by the low `bits` bits, in place.
inline void InsertionSort(uint64_t* data, size_t n, int bits) {
  const uint64_t mask = Mask(bits);
  for (size_t i = 1; i < n; ++i) {
    const uint64_t word = data[i];
    size_t j = i;
    for (; j > 0 && (data[j - 1] & mask) > (word & mask); --j) data[j] = data[j - 1];
    data[j] = word;
  }
}

}  // namespace key_sort

/// Sorts data[0 .. n) by the low `bits` bits of each word, words of equal
/// low bits in their order; spare holds room for n words. Returns the
/// buffer that holds the sorted words (data or spare).
inline uint64_t* SortWords(uint64_t* data, uint64_t* spare, size_t n, int bits) {
  using namespace key_sort;
  constexpr int kDigit = 11;
  // The top digit's width leaves buckets of about 4096 words.
  const int top = std::min(kDigit, static_cast<int>(std::bit_width(n)) - 12);
  if (n <= kInCache || bits <= kDigit || top < 1) return DigitPasses(data, spare, n, bits, kDigit);
  const int shift = bits - top;
  const uint64_t mask = Mask(top);
  std::vector<size_t> start((size_t{1} << top) + 1, 0);
  for (size_t i = 0; i < n; ++i) ++start[((data[i] >> shift) & mask) + 1];
  if (start[((data[0] >> shift) & mask) + 1] == n) {
    return SortWords(data, spare, n, shift);  // one top digit: the rest decides
  }
  for (size_t v = 1; v < start.size(); ++v) start[v] += start[v - 1];
  std::vector<size_t> next(start.begin(), start.end() - 1);
  for (size_t i = 0; i < n; ++i) spare[next[(data[i] >> shift) & mask]++] = data[i];
  // Each bucket on the remaining bits, data's room beside it as its spare,
  // in as many passes as eleven-bit digits would take, of even widths;
  // whatever ends in data's room goes back beside the others.
  const int passes = (shift + kDigit - 1) / kDigit;
  const int digit = (shift + passes - 1) / passes;
  for (size_t v = 0; v + 1 < start.size(); ++v) {
    const size_t from = start[v], count = start[v + 1] - start[v];
    if (count <= kByInsertion) {
      InsertionSort(spare + from, count, shift);
      continue;
    }
    const uint64_t* sorted = count <= kInCache
                                 ? DigitPasses(spare + from, data + from, count, shift, digit)
                                 : SortWords(spare + from, data + from, count, shift);
    if (sorted != spare + from) std::memcpy(spare + from, sorted, count * sizeof(uint64_t));
  }
  return spare;
}

}  // namespace tarvo::triangle
