// The status of the crossing sweep: the edges that the sweep line cuts, in
// their order along it, as a B+ tree whose nodes hold the edges' end points
// themselves. A status of a star's hundreds of thousands of edges is searched
// through a few contiguous nodes instead of a pointer per level and two more
// per comparison, and a leaf is found from its edge without a search.
//
// Leaves hold the entries; an inner node holds, per child, a copy of the
// last entry below that child, so that every key is an edge still in the
// status and the order stays meaningful at the sweep line. Empty nodes are
// removed (no merging of half-empty ones): the height grows only by a full
// root's split, so it stays logarithmic in the number of edges.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "triangle/ExactPredicates.h"
#include "triangle/Vect2D.h"

namespace tarvo::triangle::sweep {

/// An edge as the sweep sees it: l the lexicographically smaller end.
struct Entry {
  Vect2D l;
  Vect2D r;
  uint32_t edge;  // position in the caller's edge list
};

/// The sign of Cross(b - a, c - a), exactly. Where every coordinate is an
/// integer of 32 bits and no two differ by more than 2^26 (device
/// coordinates), the
/// plain double products and their difference are exact already, and the
/// filter and its fallback are not needed.
class Orientation {
 public:
  explicit Orientation(bool plain) : plain_(plain) {}
  int operator()(const Vect2D& a, const Vect2D& b, const Vect2D& c) const {
    if (!plain_) return exact::Orient(a, b, c);
    const double det = (a.x - c.x) * (b.y - c.y) - (a.y - c.y) * (b.x - c.x);
    return (det > 0) - (det < 0);
  }
  /// Whether a coordinate is an integer, for |v| below 2^51 (larger ones
  /// PlainSuits refuses by their extent): adding and taking away 1.5 * 2^52
  /// rounds to an integer. No library call, no conversion.
  static bool Integral(double v) {
    constexpr double kRound = 6755399441055744.0;  // 1.5 * 2^52
    return (v + kRound) - kRound == v;
  }
  /// Whether points of this extent allow the plain form: every coordinate
  /// an integer (Integral) of 32 bits, no two further apart than 2^26.
  static bool PlainSuits(double xmin, double xmax, double ymin, double ymax, bool integers) {
    constexpr double kSpan = 67108864.0;  // 2^26
    constexpr double kLow = -2147483648.0, kHigh = 2147483647.0;
    return integers && xmin >= kLow && ymin >= kLow && xmax <= kHigh && ymax <= kHigh &&
           xmax - xmin <= kSpan && ymax - ymin <= kSpan;
  }

 private:
  bool plain_;
};

/// "a lies below b" on the sweep line, for two edges that both cut it and
/// have not met before it; ties (collinear edges) go by edge position, so
/// the order is strict and total.
bool Below(const Entry& a, const Entry& b, const Orientation& orient);

class Status {
 public:
  /// Edges are named 0 .. edges-1.
  Status(size_t edges, Orientation orient);

  /// Where an entry stands: a leaf and a slot in it.
  struct Place {
    uint32_t leaf;
    uint32_t slot;
  };

  /// Puts the entry in its place in the order; its edge must not be in.
  Place Insert(const Entry& entry);
  /// The same for an entry that is likely to stand right next to the one at
  /// near (two edges leaving one vertex): its two neighbours there are
  /// tried first.
  Place InsertNear(Place near, const Entry& entry);
  /// The place of an edge that is in.
  Place Find(uint32_t edge) const;
  void Erase(Place place);
  /// Puts another edge into the place (the order around it unchanged).
  void Replace(Place place, const Entry& entry);

  const Entry& At(Place place) const { return leaves_[place.leaf].entries[place.slot]; }
  /// The neighbours in the order, or nullptr at either end.
  const Entry* BelowOf(Place place) const;
  const Entry* AboveOf(Place place) const;

  /// Whether the tree holds together: every key is the last entry under its
  /// child, parents and the chain of leaves agree, no node is empty, every
  /// entry's edge finds its leaf. For tests.
  bool Sound() const;

 private:
  static constexpr uint32_t kNone = 0xFFFFFFFFu;
  static constexpr uint32_t kLeafSize = 32;
  static constexpr uint32_t kInnerSize = 32;

  struct Leaf {
    uint32_t count = 0;
    uint32_t parent = kNone;
    uint32_t prev = kNone;
    uint32_t next = kNone;
    Entry entries[kLeafSize];
  };
  struct Inner {
    uint32_t count = 0;
    uint32_t parent = kNone;
    bool overLeaves = false;  // children are leaves, else inner nodes
    uint32_t children[kInnerSize];
    Entry keys[kInnerSize];  // last entry under each child
  };

  Place InsertInLeaf(uint32_t leaf, uint32_t slot, const Entry& entry);
  uint32_t NewLeaf();
  uint32_t NewInner(bool overLeaves);
  uint32_t& ParentOf(uint32_t node, bool isLeaf);
  static uint32_t SlotOf(const Inner& inner, uint32_t child);
  // The last entry under a child has changed to key: every ancestor for
  // which the child is the last one learns it.
  void KeyChanged(uint32_t child, bool isLeaf, const Entry& key);
  uint32_t SplitLeaf(uint32_t leaf);
  uint32_t SplitInner(uint32_t inner);
  // Puts added right after existing (both of one kind) under existing's
  // parent, with the keys of both, splitting full ancestors on the way.
  void AddSibling(uint32_t existing, uint32_t added, bool isLeaf);
  void RemoveChild(uint32_t parent, uint32_t child);
  // Sound() below one node: its last entry into last, its leaves in order
  // into leaves.
  bool SoundBelow(uint32_t node, bool isLeaf, uint32_t parent, const Entry** last,
                  std::vector<uint32_t>& leaves) const;

  std::vector<Leaf> leaves_;
  std::vector<Inner> inners_;
  std::vector<uint32_t> freeLeaves_;
  std::vector<uint32_t> freeInners_;
  std::vector<uint32_t> leafOf_;  // per edge in the status
  Orientation orient_;
  uint32_t root_ = kNone;
  bool rootIsLeaf_ = true;
};

}  // namespace tarvo::triangle::sweep
