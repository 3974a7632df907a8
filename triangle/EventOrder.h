// Sweep order of the crossing test's events on device integers. Each event
// carries its point as an exact key: the offset from the lower left corner
// in x, shifted above the offset in y, so that keys order points x first,
// then y.
//
// Two ways to the same order: the radix sort of KeySort.h, whose cost does
// not depend on the layout, and a merge of the stretches along the rings
// whose x never turns back. A comb's bar and teeth are two such stretches,
// a spiral a few per turn: the merge reads every event a few times, where
// the sort writes each to a scattered place several times.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tarvo::triangle {

/// An event of the crossing sweep on device integers: its point as a key,
/// and the edges arriving at it and leaving it.
struct KeyedEvent {
  uint64_t key;
  uint32_t in;
  uint32_t out;
};

/// The order of events in ring order among equal keys: the event of an
/// edge's start before those that follow it in the list.
inline uint64_t RankOf(const KeyedEvent& e) {
  constexpr uint32_t kNoEdge = 0xFFFFFFFFu;
  return e.out != kNoEdge ? 2 * uint64_t{e.out} : 2 * uint64_t{e.in} + 1;
}

/// The stretches of events[0 .. n) (ring order) whose x (key >> ybits)
/// never turns back, or maxStretches + 1 when there are more.
size_t CountStretches(const KeyedEvent* events, size_t n, int ybits, size_t maxStretches);

/// Sorts events[0 .. n) by key, ties in ring order (RankOf), as the stable
/// sort by key does: each stretch is put in order through spare (room for n
/// events), then the stretches are merged back into events. Linear in n
/// times the logarithm of the number of stretches, plus the sorts of runs
/// of equal x inside a stretch.
void MergeStretches(KeyedEvent* events, KeyedEvent* spare, size_t n, int ybits);

}  // namespace tarvo::triangle
