// The two ways to the crossing sweep's event order on device integers: the
// radix sort of words and the merge of stretches whose x never turns back,
// each against a comparison sort of the same words.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "triangle/EventOrder.h"
#include "triangle/KeySort.h"

namespace tarvo::triangle {
namespace {

// Words as the crossing test makes them: x, then y on kYBits, then the
// event's position on kEBits.
constexpr int kYBits = 5;
constexpr int kEBits = 12;
constexpr int kXShift = kYBits + kEBits;

std::vector<uint64_t> Sorted(std::vector<uint64_t> words) {
  std::sort(words.begin(), words.end());
  return words;
}

// x walks up and down in stretches of random length, y at random on a few
// values: runs of one x (vertical edges walked either way), repeated points.
std::vector<uint64_t> Stretched(int stretches, std::mt19937& random) {
  std::vector<uint64_t> words;
  uint64_t x = 40;
  for (int s = 0; s < stretches; ++s) {
    const bool up = s % 2 == 0;
    const int length = 1 + static_cast<int>(random() % 30);
    for (int i = 0; i < length; ++i) {
      words.push_back((x << kYBits | random() % 7) << kEBits | words.size());
      const uint64_t step = random() % 3;  // 0: the same x again
      x = up ? x + step : (x > step ? x - step : 0);
    }
  }
  return words;
}

TEST(EventOrderTest, MergedStretchesMatchASort) {
  std::mt19937 random(5);
  for (int trial = 0; trial < 3000; ++trial) {
    const int stretches = 1 + trial % 12;
    std::vector<uint64_t> words = Stretched(stretches, random);
    const std::vector<uint64_t> expected = Sorted(words);
    ASSERT_LE(CountStretches(words.data(), words.size(), kXShift, 64), size_t(stretches)) << trial;
    std::vector<uint64_t> spare(words.size());
    MergeStretches(words.data(), spare.data(), words.size(), kXShift);
    ASSERT_EQ(words, expected) << "trial " << trial;
  }
}

TEST(EventOrderTest, CountingStopsPastTheLimit) {
  // x up, down, up, ...: a stretch per two words (a turn starts the next).
  std::vector<uint64_t> words;
  for (uint64_t i = 0; i < 100; ++i) words.push_back((i % 2) << kXShift | i);
  EXPECT_EQ(CountStretches(words.data(), words.size(), kXShift, 8), 9u);
  EXPECT_EQ(CountStretches(words.data(), words.size(), kXShift, 1000), 50u);
  EXPECT_EQ(CountStretches(words.data(), 1, kXShift, 8), 1u);
  EXPECT_EQ(CountStretches(words.data(), 0, kXShift, 8), 0u);
}

TEST(EventOrderTest, RadixSortMatchesASort) {
  std::mt19937_64 random(9);
  for (const int bits : {1, 10, 11, 12, 33, 52, 64}) {
    for (const size_t n : {size_t{0}, size_t{1}, size_t{2}, size_t{5000}}) {
      std::vector<uint64_t> words;
      const uint64_t top = bits == 64 ? ~uint64_t{0} : (uint64_t{1} << bits) - 1;
      // Few distinct values (repeats) and any value.
      for (size_t i = 0; i < n; ++i) words.push_back((i % 2 ? random() % 5 : random()) & top);
      const std::vector<uint64_t> expected = Sorted(words);
      std::vector<uint64_t> spare(n);
      const uint64_t* sorted = SortWords(words.data(), spare.data(), n, bits);
      ASSERT_TRUE(std::equal(expected.begin(), expected.end(), sorted)) << bits << " bits, " << n;
    }
  }
}

// Sizes past the one where the sort splits by the top digit first, with
// each word's place above its key: equal keys must keep their order. The
// keys' spreads reach the split's every way: buckets of a few words (sorted
// by insertion), of thousands, one top digit for all, one bucket larger
// than the split's size (split again).
TEST(EventOrderTest, RadixSortOfManyWordsKeepsEqualKeysInOrder) {
  std::mt19937_64 random(17);
  const size_t big = key_sort::kInCache + 1000;
  struct Case {
    const char* name;
    size_t n;
    int bits;
    uint64_t (*key)(size_t i, uint64_t r);
  };
  const Case cases[] = {
      {"uniform", big, 35, [](size_t, uint64_t r) { return r; }},
      {"few keys", big, 35, [](size_t, uint64_t r) { return (r % 40) << 29; }},
      {"one top digit", big, 44, [](size_t, uint64_t r) { return r >> 31; }},
      {"buckets of a few", big, 35, [](size_t i, uint64_t r) { return i % 500 ? r % 4096 : r; }},
      {"one huge bucket", 3 * key_sort::kInCache, 29,
       [](size_t i, uint64_t r) { return i % 8 ? r % 4096 : r; }},
      {"million", 1000000, 44, [](size_t i, uint64_t r) { return i % 3 ? r : r % 7; }},
  };
  for (const Case& c : cases) {
    const uint64_t mask = (uint64_t{1} << c.bits) - 1;
    std::vector<uint64_t> words(c.n);
    for (size_t i = 0; i < c.n; ++i) words[i] = uint64_t{i} << c.bits | (c.key(i, random()) & mask);
    std::vector<uint64_t> expected = words;
    std::stable_sort(expected.begin(), expected.end(),
                     [mask](uint64_t a, uint64_t b) { return (a & mask) < (b & mask); });
    std::vector<uint64_t> spare(c.n);
    const uint64_t* sorted = SortWords(words.data(), spare.data(), c.n, c.bits);
    ASSERT_TRUE(std::equal(expected.begin(), expected.end(), sorted)) << c.name;
  }
}

}  // namespace
}  // namespace tarvo::triangle
