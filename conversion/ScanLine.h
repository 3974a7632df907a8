#pragma once
// The two forms of the scan-line fill over the edges of a set of figures in
// device units: the slab form (one trapezoid per pair of edges in every slab
// between consecutive vertex heights, slabs split where edges cross) and the
// merged form (a trapezoid runs on across slabs while the same two edges
// bound it). Both cover exactly the even-odd or nonzero region.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "host/Types.h"

namespace tarvo::conversion {

/// A figure as the scan lines read it: points in device units, closed or not.
struct FigureView {
  const DevicePoint* points;
  int32_t count;
  bool closed;
};

}  // namespace tarvo::conversion

namespace tarvo::conversion::scanline {

struct Point {
  double x;
  double y;
};

/// An edge of a figure from its start s to its end e, in the fill's working
/// orientation; coordinates are device integers held as doubles.
struct Segment {
  Point s;
  Point e;
};

/// The x of the segment's line at height y, in the order of operations that
/// gives the corners of the trapezoids.
inline double XAt(const Segment& g, double y) {
  return g.s.x + (g.e.x - g.s.x) / (g.e.y - g.s.y) * (y - g.s.y);
}

/// Corners lower left, upper left, upper right, lower right.
struct Trapezoid {
  Point lLo;
  Point lHi;
  Point rHi;
  Point rLo;
};

using TrapezoidSink = std::function<void(const Trapezoid&)>;

/// Upper bound of the slab form's trapezoid count before any crossing
/// splits a slab: half the edges crossing each slab, summed over the slabs.
uint64_t SlabCountBound(const std::vector<Segment>& segments);

/// The slab form into `out`, in slab order and from left to right. False
/// (out then incomplete) as soon as its count bound, crossings included,
/// passes `budget`.
bool SlabTrapezoids(const std::vector<Segment>& segments, bool nonzero, uint64_t budget,
                    std::vector<Trapezoid>& out);

/// The merged form, handed to `sink` as each trapezoid closes; at most a few
/// per edge and per crossing.
void MergedTrapezoids(const std::vector<Segment>& segments, bool nonzero,
                      const TrapezoidSink& sink);

/// The trapezoid budget of the slab form for a fill of `edges` edges.
inline uint64_t SlabBudget(size_t edges) { return 2 * static_cast<uint64_t>(edges) + 64; }

enum class Form { kSlabs, kMerged };

/// The slab form while its count bound (before and with crossings) stays
/// within `budget`, else the merged form; says which one it handed to `sink`.
/// The slab form's trapezoids are all known before the first goes out:
/// `expect`, when set, hears their count first.
Form FillTrapezoids(const std::vector<Segment>& segments, bool nonzero, uint64_t budget,
                    const TrapezoidSink& sink, const std::function<void(size_t)>& expect = nullptr);
/// The same over the edges of `figures` (each point to the next, the last to
/// the first when closed), x and y exchanged when `swapped`, without a copy
/// of them as segments.
Form FillTrapezoids(const std::vector<FigureView>& figures, bool swapped, bool nonzero,
                    uint64_t budget, const TrapezoidSink& sink,
                    const std::function<void(size_t)>& expect = nullptr);

}  // namespace tarvo::conversion::scanline
