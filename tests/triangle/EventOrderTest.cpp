// The two ways to the crossing sweep's event order on device integers: the
// radix sort by key and the merge of stretches whose x never turns back,
// each against a stable comparison sort of the same events.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "triangle/EventOrder.h"
#include "triangle/KeySort.h"

namespace tarvo::triangle {
namespace {

constexpr uint32_t kNoEdge = 0xFFFFFFFFu;
constexpr int kYBits = 5;

// Events in ring order, as the crossing test makes them: event i starts edge
// i, and now and then an open run ends (no edge leaves).
std::vector<KeyedEvent> InRingOrder(const std::vector<uint64_t>& keys, std::mt19937& random) {
  std::vector<KeyedEvent> events;
  uint32_t edge = 0;
  for (uint64_t key : keys) {
    const bool ended = !events.empty() && events.back().out == kNoEdge;
    if (random() % 9 == 0 && edge > 0 && !ended) {
      events.push_back(KeyedEvent{key, edge - 1, kNoEdge});
    } else {
      events.push_back(KeyedEvent{key, edge == 0 ? kNoEdge : edge - 1, edge});
      ++edge;
    }
  }
  return events;
}

std::vector<KeyedEvent> Reference(std::vector<KeyedEvent> events) {
  std::stable_sort(events.begin(), events.end(),
                   [](const KeyedEvent& a, const KeyedEvent& b) { return a.key < b.key; });
  return events;
}

bool Same(const std::vector<KeyedEvent>& a, const KeyedEvent* b) {
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].key != b[i].key || a[i].in != b[i].in || a[i].out != b[i].out) return false;
  }
  return true;
}

// x walks up and down in stretches of random length, y at random on a few
// values: runs of one x (vertical edges walked either way), repeated points.
std::vector<uint64_t> Stretched(int stretches, std::mt19937& random) {
  std::vector<uint64_t> keys;
  uint64_t x = 40;
  for (int s = 0; s < stretches; ++s) {
    const bool up = s % 2 == 0;
    const int length = 1 + static_cast<int>(random() % 30);
    for (int i = 0; i < length; ++i) {
      keys.push_back(x << kYBits | random() % 7);
      const uint64_t step = random() % 3;  // 0: the same x again
      x = up ? x + step : (x > step ? x - step : 0);
    }
  }
  return keys;
}

TEST(EventOrderTest, MergedStretchesMatchAStableSort) {
  std::mt19937 random(5);
  for (int trial = 0; trial < 3000; ++trial) {
    const int stretches = 1 + trial % 12;
    std::vector<KeyedEvent> events = InRingOrder(Stretched(stretches, random), random);
    const std::vector<KeyedEvent> expected = Reference(events);
    ASSERT_LE(CountStretches(events.data(), events.size(), kYBits, 64), size_t(stretches)) << trial;
    std::vector<KeyedEvent> spare(events.size());
    MergeStretches(events.data(), spare.data(), events.size(), kYBits);
    ASSERT_TRUE(Same(expected, events.data())) << "trial " << trial;
  }
}

TEST(EventOrderTest, CountingStopsPastTheLimit) {
  // x up, down, up, ...: a stretch per two events (a turn starts the next).
  std::vector<KeyedEvent> events;
  for (uint32_t i = 0; i < 100; ++i) {
    events.push_back(KeyedEvent{uint64_t{i % 2} << kYBits, i, i + 1});
  }
  EXPECT_EQ(CountStretches(events.data(), events.size(), kYBits, 8), 9u);
  EXPECT_EQ(CountStretches(events.data(), events.size(), kYBits, 1000), 50u);
  EXPECT_EQ(CountStretches(events.data(), 1, kYBits, 8), 1u);
  EXPECT_EQ(CountStretches(events.data(), 0, kYBits, 8), 0u);
}

TEST(EventOrderTest, RadixSortMatchesAStableSort) {
  std::mt19937_64 random(9);
  std::mt19937 links(3);
  for (const int bits : {1, 10, 11, 12, 33, 52}) {
    for (const size_t n : {size_t{0}, size_t{1}, size_t{2}, size_t{5000}}) {
      std::vector<uint64_t> keys;
      const uint64_t top = uint64_t{1} << bits;
      // Few distinct values (equal keys keep their order) and any value.
      for (size_t i = 0; i < n; ++i) keys.push_back((i % 2 ? random() % 5 : random()) % top);
      std::vector<KeyedEvent> events = InRingOrder(keys, links);
      const std::vector<KeyedEvent> expected = Reference(events);
      std::vector<KeyedEvent> spare(n);
      const KeyedEvent* sorted = SortByKey(events.data(), spare.data(), n, bits);
      ASSERT_TRUE(Same(expected, sorted)) << bits << " bits, " << n;
    }
  }
}

}  // namespace
}  // namespace tarvo::triangle
