// Sweep order of the crossing test's events on device integers. An event is
// one 64-bit word: its point's offset from the lower left corner in x, then
// in y, then the event's own position in ring order. Words in increasing
// order are the events in sweep order (x first, then y), equal points in
// ring order.
//
// Two ways to that order: the radix sort of KeySort.h, whose cost does not
// depend on the layout, and a merge of the stretches along the rings whose
// x never turns back. A comb's bar and teeth are two such stretches: the
// merge reads every word a few times, where the sort writes each to a
// scattered place four or five times.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tarvo::triangle {

/// The stretches of words[0 .. n) (ring order) whose x (word >> xshift)
/// never turns back, or maxStretches + 1 when there are more.
size_t CountStretches(const uint64_t* words, size_t n, int xshift, size_t maxStretches);

/// Sorts words[0 .. n): each stretch is put in order into spare (room for n
/// words), then the stretches are merged two by two. Linear in n times the
/// logarithm of the number of stretches, plus the sorts of runs of one x
/// inside a stretch.
void MergeStretches(uint64_t* words, uint64_t* spare, size_t n, int xshift);

}  // namespace tarvo::triangle
