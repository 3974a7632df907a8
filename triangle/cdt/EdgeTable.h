// A small open-addressing table of directed edges, reused from cavity to
// cavity of the constraint recovery.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tarvo::triangle::cdt {

// Rim edges with what lies across them, and inner edges waiting for their
// twin.
class EdgeTable {
 public:
  enum Kind : uint8_t { kRim, kPending };
  struct Entry {
    uint64_t key;
    int32_t a;  // rim: the triangle across; pending: the triangle
    int32_t b;  // rim: the constraint flag; pending: the slot
    uint32_t stamp;  // the Reset it was put in; any other: empty
    Kind kind;
  };
  // Empties the table: entries of an earlier Reset no longer count, so
  // nothing is cleared (a cavity of a few triangles would otherwise clear a
  // table several times its size).
  void Reset(size_t expected) {
    size_t capacity = 16;
    while (capacity < 2 * expected) capacity *= 2;
    if (entries_.size() < capacity) entries_.resize(capacity, Entry{0, 0, 0, 0, kRim});
    mask_ = capacity - 1;
    if (++stamp_ == 0) {  // wrapped round: clear once
      for (Entry& e : entries_) e.stamp = 0;
      stamp_ = 1;
    }
  }
  static uint64_t Key(int32_t from, int32_t to) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(from)) << 32) | static_cast<uint32_t>(to);
  }
  Entry* Find(uint64_t key) {
    for (size_t i = Hash(key);; i = (i + 1) & mask_) {
      if (entries_[i].stamp != stamp_) return nullptr;
      if (entries_[i].key == key) return &entries_[i];
    }
  }
  void Put(uint64_t key, int32_t a, int32_t b, Kind kind) {
    size_t i = Hash(key);
    while (entries_[i].stamp == stamp_) i = (i + 1) & mask_;
    entries_[i] = Entry{key, a, b, stamp_, kind};
  }

 private:
  size_t Hash(uint64_t key) const {
    return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & mask_;
  }
  std::vector<Entry> entries_;
  size_t mask_ = 0;
  uint32_t stamp_ = 0;
};

}  // namespace tarvo::triangle::cdt
