// The slab form: in every slab between consecutive vertex heights the edges
// crossing it, ordered at the slab's middle, are paired left to right into
// trapezoids. Where two edges cross inside a slab, the slab is cut at the
// crossing's height, so that no trapezoid is twisted.
#include <algorithm>
#include <utility>

#include "conversion/ScanLine.h"
#include "conversion/ScanLineSweep.h"

namespace tarvo::conversion::scanline {

namespace {

struct Crossing {
  int32_t id;  // the edge, numbered in the figures' order
  double x;    // at the middle height
};

// The exchange sort: for each entry, every later entry with a smaller
// crossing is swapped into its place. Equal crossings end up in the order
// this sort leaves them, which another sort need not.
void ExchangeSort(std::vector<Crossing>& c) {
  for (size_t i = 0; i < c.size(); ++i) {
    for (size_t j = i + 1; j < c.size(); ++j) {
      if (c[j].x < c[i].x) std::swap(c[i], c[j]);
    }
  }
}

// Beyond this many edges in a slab with equal crossings the exchange sort's
// cost is not spent: equal crossings then keep the figures' order, which
// changes which of two coinciding edges bounds a trapezoid, not the area.
inline constexpr size_t kExchangeSortLimit = 256;

// Orders the crossings as the exchange sort over the edge list would. With
// distinct crossings any sort gives that order; only a slab with equal
// crossings needs the exchange sort itself, over the list order.
void OrderCrossings(std::vector<Crossing>& c) {
  // The sweep's order is that of the crossings at the middle but where
  // rounding or coinciding edges reorder a few: mostly nothing to sort.
  auto less = [](const Crossing& a, const Crossing& b) {
    return a.x < b.x || (a.x == b.x && a.id < b.id);
  };
  if (!std::is_sorted(c.begin(), c.end(), less)) std::sort(c.begin(), c.end(), less);
  if (c.size() > kExchangeSortLimit) return;
  for (size_t i = 1; i < c.size(); ++i) {
    if (c[i].x == c[i - 1].x) {
      std::sort(c.begin(), c.end(),
                [](const Crossing& a, const Crossing& b) { return a.id < b.id; });
      ExchangeSort(c);
      return;
    }
  }
}

class SlabPairing final : public SweepListener {
 public:
  SlabPairing(const Sweep& sweep, bool nonzero, uint64_t budget, std::vector<Trapezoid>& out)
      : sweep_(sweep), nonzero_(nonzero), budget_(budget), out_(out) {}

  bool Span(double lo, double hi) override {
    count_ += static_cast<uint64_t>(sweep_.ActiveCount() / 2);
    if (count_ > budget_) return false;
    const double mid = (lo + hi) * 0.5;
    crossings_.clear();
    for (int32_t id = sweep_.First(); id >= 0; id = sweep_.Next(id)) {
      crossings_.push_back({id, XAt(sweep_.edges()[id], mid)});
    }
    OrderCrossings(crossings_);

    int32_t winding = 0;
    bool expectLeft = true;
    Point lLo{}, lHi{};
    for (const Crossing& c : crossings_) {
      const SweepEdge g = sweep_.edges()[c.id];
      if (expectLeft) {
        lLo = {XAt(g, lo), lo};
        lHi = {XAt(g, hi), hi};
        winding += g.step;
        expectLeft = false;
        continue;
      }
      if (nonzero_) {
        winding += g.step;
        if (winding != 0) continue;
      }
      out_.push_back({lLo, lHi, {XAt(g, hi), hi}, {XAt(g, lo), lo}});
      expectLeft = true;
    }
    return true;
  }
  void Leaving(int32_t, double) override {}
  void Changed(double, const std::vector<int32_t>&) override {}

 private:
  const Sweep& sweep_;
  bool nonzero_;
  uint64_t budget_;
  uint64_t count_ = 0;
  std::vector<Trapezoid>& out_;
  std::vector<Crossing> crossings_;
};

}  // namespace

uint64_t SlabCountBound(const std::vector<Segment>& segments) {
  return Sweep(segments).SlabCountBound();
}

bool SlabTrapezoids(Sweep& sweep, bool nonzero, uint64_t budget, std::vector<Trapezoid>& out) {
  // Room for the count before crossings cut slabs, within the budget.
  out.reserve(out.size() + static_cast<size_t>(std::min(sweep.SlabCountBound(budget), budget)));
  SlabPairing pairing(sweep, nonzero, budget, out);
  return sweep.Run(pairing);
}

bool SlabTrapezoids(const std::vector<Segment>& segments, bool nonzero, uint64_t budget,
                    std::vector<Trapezoid>& out) {
  Sweep sweep(segments);
  return SlabTrapezoids(sweep, nonzero, budget, out);
}

}  // namespace tarvo::conversion::scanline
