#pragma once
// The sweep under both forms of the scan-line fill: edges enter at their
// lower and leave at their upper vertex height, and the active edges are
// kept in their left-to-right order, exchanged where two of them cross. The
// order is decided exactly on the device integers; only the heights of
// crossings are rounded.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "conversion/ScanLine.h"

namespace tarvo::conversion::scanline {

/// An allocator whose vectors leave new elements of trivial types
/// uninitialised: buffers that are written whole before they are read need
/// no clearing first.
template <class T>
struct Uninitialised : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = Uninitialised<U>;
  };
  Uninitialised() = default;
  template <class U>
  Uninitialised(const Uninitialised<U>&) noexcept {}  // NOLINT: as std::allocator
  template <class U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};

/// A non-horizontal segment as the sweep reads it: lower end (x0, y0), upper
/// end (x1, y1), y0 < y1.
struct SweepEdge {
  int64_t x0, y0, x1, y1;
  // (x1 − x0) / (y1 − y0) in doubles: positions to order by, and the quotient
  // that XAt of the segment divides out either way round (both differences
  // change sign together), so the corners too.
  double slope;
  int32_t step;  // +1 when the figure runs upward along it, else -1
};

/// XAt of the segment that the edge was made of, in its own direction: the
/// same corners, without going back to the segment, and with its quotient
/// divided once.
inline double XAt(const SweepEdge& g, double y) {
  return g.step > 0 ? static_cast<double>(g.x0) + g.slope * (y - static_cast<double>(g.y0))
                    : static_cast<double>(g.x1) + g.slope * (y - static_cast<double>(g.y1));
}

/// What the forms do as the sweep goes up.
class SweepListener {
 public:
  /// The active order holds from lo to hi (lo < hi) with no event between:
  /// a slab, or part of one cut off by crossings. False ends the sweep.
  virtual bool Span(double lo, double hi) = 0;
  /// Edge `id` leaves the order at height y.
  virtual void Leaving(int32_t id, double y) = 0;
  /// All changes at height y are made; `touched` lists (possibly twice, or
  /// no longer active) the edges entered or exchanged and those that came
  /// right after an edge that left.
  virtual void Changed(double y, const std::vector<int32_t>& touched) = 0;

 protected:
  ~SweepListener() = default;
  /// The listener keeps its own state of each edge in the edge's record
  /// (Sweep::Room), which the sweep fetches a few events before the edge
  /// enters or leaves; and, a few events before an edge leaves, the records
  /// of the two edges that its state names (int32 ids at the offsets in
  /// `links` within the room, -1 for none), when given.
  void FetchLinked(const int* links) { links_ = links; }

 private:
  friend class Sweep;
  const int* links_ = nullptr;  // two offsets
};

class Sweep {
 public:
  /// The bytes of each edge's record that the listener has for itself.
  static constexpr size_t kRoomBytes = 24;

 private:
  // Everything of an edge, in a cache line of its own: an event, a
  // crossing's test, a trapezoid's corners and the listener read it whole.
  // Its ends are held over the lowest x and y of all edges, in 32 bits
  // each; where they span 2^32 or more, `wide_` holds the edges instead.
  struct alignas(64) EdgeRecord {
    uint32_t x0, y0, x1, y1;
    double slope;
    int32_t step;
    int32_t gone;        // the edge beside it in its figure that leaves at its lower end
    int32_t node;        // its place in the order while active, else -1
    int32_t leftBeside;  // once it left: the edge then before it, or -1
    alignas(8) unsigned char room[kRoomBytes];  // the listener's
  };
  static_assert(sizeof(EdgeRecord) == 64);
  using Records = std::vector<EdgeRecord, Uninitialised<EdgeRecord>>;  // written whole at once

 public:
  /// Keeps the non-horizontal segments; their ids are their places in
  /// `edges()`, in the segments' order.
  /// When `blankRoom` is given, every edge's room (see Room) starts as a
  /// copy of its kRoomBytes bytes, made with the record.
  explicit Sweep(const std::vector<Segment>& segments, const void* blankRoom = nullptr);
  /// The same over the edges of figures of device points (each point to the
  /// next, the last to the first when closed), x and y exchanged when
  /// `swapped`: the edges of those segments, without making them.
  Sweep(const std::vector<FigureView>& figures, bool swapped, const void* blankRoom = nullptr);

  /// The edges by id, as a vector of them reads (by value).
  class Edges {
   public:
    SweepEdge operator[](size_t id) const { return sweep_->Edge(id); }
    size_t size() const { return sweep_->records_.size(); }
    bool empty() const { return sweep_->records_.empty(); }

   private:
    friend class Sweep;
    explicit Edges(const Sweep& sweep) : sweep_(&sweep) {}
    const Sweep* sweep_;
  };
  Edges edges() const { return Edges(*this); }

  /// The listener's kRoomBytes in edge id's record, aligned for doubles.
  void* Room(int32_t id) { return records_[static_cast<size_t>(id)].room; }
  /// True when the rooms hold copies of `blank`, as made (and reset).
  bool RoomsStartAs(const void* blank) const { return blank != nullptr && blank == blankRoom_; }

  /// Half the edges crossing each slab between consecutive levels, summed:
  /// the slab form's trapezoid count before crossings cut slabs. The sum
  /// stops as soon as it passes `cap` (then some value above cap).
  uint64_t SlabCountBound(uint64_t cap = ~uint64_t{0}) const;

  /// Runs the sweep from the lowest level to the highest; false when the
  /// listener ended it. Reset makes it ready to run again.
  bool Run(SweepListener& listener);
  void Reset();

  // The active order, valid during the listener's calls: -1 ends it.
  int32_t First() const { return head_ < 0 ? -1 : nodes_[head_].edge; }
  int32_t Next(int32_t id) const {
    const int32_t n = nodes_[records_[id].node].next;
    return n < 0 ? -1 : nodes_[n].edge;
  }
  int32_t Prev(int32_t id) const {
    const int32_t n = nodes_[records_[id].node].prev;
    return n < 0 ? -1 : nodes_[n].edge;
  }
  bool Active(int32_t id) const { return records_[id].node >= 0; }
  int32_t ActiveCount() const { return activeCount_; }
  /// True when active edge a comes before active edge b in the order.
  bool Before(int32_t a, int32_t b) const;

 private:
  // A place in the order, with what a search or a meeting's first test
  // reads of the edge in it: one cache line, so that the neighbours found in
  // the list bring their edges along. Its priority in the treap is a hash of
  // its index; only places of the lowest eighth of priorities (sampled) are
  // in the treap, so that most places enter and leave by the list alone,
  // and a search ends with a walk of a few places along it.
  struct alignas(64) Node {
    int64_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    double slope = 0;
    int32_t left = -1, right = -1, parent = -1;
    int32_t prev = -1, next = -1;
    int32_t edge = -1;
  };
  // Fibonacci hashing: one product, and any run of indices spreads evenly
  // over the priorities (about one in eight of them sampled). The treap's
  // shape decides only how fast a place is found, never which.
  static uint32_t Priority(int32_t node) { return static_cast<uint32_t>(node) * 0x9E3779B1u; }
  static bool Sampled(int32_t node) { return Priority(node) < (uint32_t{1} << 29); }
  struct Crossing {
    double y;
    int32_t a, b;  // a left of b before they cross
  };

  template <class ForEach>
  void Build(ForEach&& forEach);
  template <bool kExchanged>
  bool BuildFromVertices(const std::vector<FigureView>& figures);
  void AddEdge(size_t id, int64_t sx, int64_t sy, int64_t ex, int64_t ey);
  void FetchAhead(size_t k, const SweepListener& listener) const;
  bool Precedes(int32_t id, int32_t node, int64_t y) const;
  bool PrecedesExactly(int32_t id, int32_t other, int64_t y) const;
  void Hold(int32_t node, int32_t id);
  int32_t Insert(int32_t id, int64_t y);
  bool InsertBeside(int32_t id, int64_t y);
  bool InsertNearFigure(int32_t id, int64_t y);
  bool InsertAfter(int32_t id, int64_t y, int32_t predNode, bool succKnown, bool predKnown = false);
  int32_t NewNode(int32_t id);
  void Link(int32_t n, int32_t pred, int32_t succ, int32_t treePred = -1,
            bool treePredKnown = false);
  int32_t TreePredecessor(int32_t node) const;
  void Hang(int32_t n, int32_t treePred);
  void Unhang(int32_t n);
  bool TreeBefore(int32_t na, int32_t nb) const;
  void Erase(int32_t id);
  void RotateUp(int32_t n);
  void ReplaceChild(int32_t parent, int32_t from, int32_t to);
  void Exchange(int32_t a, int32_t b);
  void Schedule(int32_t leftNode, int32_t rightNode);
  void ScheduleMeeting(int32_t a, int32_t b, int64_t top, double gap);
  // The exchanges of neighbours that meet at or below y, lowest first.
  void CrossUpTo(double y) {
    if (!crossings_.empty() && crossings_.front().y <= y) Cross(y);
  }
  void Cross(double y);

  // The height of the level that an event word belongs to.
  int64_t LevelHeight(uint64_t word) const {
    const uint64_t place = (word & keyMask_) >> 1;
    return rankHeights_.empty() ? static_cast<int64_t>(static_cast<uint64_t>(low_) + place)
                                : rankHeights_[place];
  }

  // The edge of a record, from its 32-bit ends or from `wide_`.
  SweepEdge Edge(size_t id) const {
    if (!narrow_) return wide_[id];
    const EdgeRecord& r = records_[id];
    return {originX_ + r.x0, originY_ + r.y0, originX_ + r.x1, originY_ + r.y1, r.slope, r.step};
  }
  // Room for the records of `edges` edges whose ends lie from (lowX, lowY)
  // to (highX, highY).
  void MakeRoom(size_t edges, int64_t lowX, int64_t lowY, int64_t highX, int64_t highY);

  Records records_;  // per edge
  // Which edges are active, one bit each: the edges of a figure near an
  // edge (near it in id) are found active or not without their records.
  std::vector<uint64_t> activeBits_;
  bool ActiveBit(int32_t id) const {
    return (activeBits_[static_cast<size_t>(id) >> 6] >> (id & 63) & 1) != 0;
  }
  std::vector<SweepEdge> wide_;  // per edge, only where the records cannot hold the ends
  bool narrow_ = true;
  int64_t originX_ = 0, originY_ = 0;
  const void* blankRoom_ = nullptr;
  // The events in the sweep's order: edge << keyBits_ | height's place << 1
  // | entering (a level alone carries one past the edges).
  std::vector<uint64_t, Uninitialised<uint64_t>> events_;
  std::vector<int64_t> rankHeights_;  // per place, when places are ranks
  int64_t low_ = 0;                   // else the lowest height, place 0
  int keyBits_ = 1;
  uint64_t keyMask_ = 1;
  std::vector<Node> nodes_;
  std::vector<int32_t> freeNodes_;
  std::vector<Crossing> crossings_;  // a heap, lowest first
  std::vector<int32_t> touched_;
  int32_t root_ = -1, head_ = -1;
  int32_t lastEntered_ = -1;  // at the present level
  int32_t activeCount_ = 0;
  double current_ = 0;
};

/// The two forms on a sweep that has not run (or was reset).
bool SlabTrapezoids(Sweep& sweep, bool nonzero, uint64_t budget, std::vector<Trapezoid>& out);
void MergedTrapezoids(Sweep& sweep, bool nonzero, const TrapezoidSink& sink);

}  // namespace tarvo::conversion::scanline
