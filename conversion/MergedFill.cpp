// The merged form: a trapezoid stays open while the same two edges bound the
// same stretch of the filled region, and closes only where one of them
// leaves, crosses another edge or stops bounding it. After each event of the
// sweep only the stretch around the edges it touched is looked at again, so
// the work follows the changes, not the number of edges crossing a slab.
#include <algorithm>
#include <utility>

#include "conversion/ScanLine.h"
#include "conversion/ScanLineSweep.h"

namespace tarvo::conversion::scanline {

namespace {

class MergedPairing final : public SweepListener {
 public:
  MergedPairing(const Sweep& sweep, bool nonzero, const TrapezoidSink& sink)
      : sweep_(sweep),
        nonzero_(nonzero),
        sink_(sink),
        winding_(sweep.edges().size(), 0),
        partner_(sweep.edges().size(), -1),
        leftPartner_(sweep.edges().size(), -1),
        openedAt_(sweep.edges().size(), 0.0),
        dirty_(sweep.edges().size(), 0) {}

  bool Span(double, double) override { return true; }

  void Leaving(int32_t id, double y) override {
    if (partner_[id] >= 0) Close(id, y);
    if (leftPartner_[id] >= 0) Close(leftPartner_[id], y);
  }

  void Changed(double y, const std::vector<int32_t>& touched) override {
    for (int32_t id : touched) Mark(id);
    // From left to right, so that each stretch starts from settled windings;
    // closing a trapezoid unsettles its other edge, hence the rounds.
    while (!pending_.empty()) {
      if (RepairFew(y)) continue;
      OrderPending();
      for (const auto& [place, id] : order_) {
        if (dirty_[id]) Repair(id, y);
      }
    }
  }

 private:
  // The pending edges by their places in the order: found by walking from
  // one of them while they lie close together (as the edges of one event
  // do), else by rank.
  static constexpr int32_t kNearby = 32;
  void OrderPending() {
    candidates_.clear();
    for (int32_t id : pending_) {
      if (!sweep_.Active(id) || dirty_[id] != 1) continue;
      dirty_[id] = 2;  // once each
      candidates_.push_back(id);
    }
    pending_.clear();
    order_.clear();
    if (candidates_.empty()) return;
    const int32_t anchor = candidates_.front();
    order_.push_back({0, anchor});
    int32_t left = sweep_.Prev(anchor), right = sweep_.Next(anchor);
    for (int32_t step = 1; step <= kNearby && order_.size() < candidates_.size(); ++step) {
      if (left < 0 && right < 0) break;
      if (left >= 0) {
        if (dirty_[left] == 2) order_.push_back({-step, left});
        left = sweep_.Prev(left);
      }
      if (right >= 0) {
        if (dirty_[right] == 2) order_.push_back({step, right});
        right = sweep_.Next(right);
      }
    }
    if (order_.size() < candidates_.size()) {
      order_.clear();
      for (int32_t id : candidates_) order_.push_back({sweep_.Rank(id), id});
    }
    std::sort(order_.begin(), order_.end());
    for (int32_t id : candidates_) dirty_[id] = 1;
  }

  // Winding after an edge: the nonzero rule sums the edges' directions, the
  // even-odd rule needs only their count's parity.
  bool Inside(int64_t w) const { return nonzero_ ? w != 0 : (w & 1) != 0; }
  int64_t After(int64_t w, int32_t id) const {
    return nonzero_ ? w + sweep_.edges()[id].step : (w + 1) & 1;
  }
  int64_t Before(int32_t id) const {
    const int32_t p = sweep_.Prev(id);
    return p < 0 ? 0 : winding_[p];
  }

  void Open(int32_t left, int32_t right, double y) {
    partner_[left] = right;
    leftPartner_[right] = left;
    openedAt_[left] = y;
  }
  // The usual round touches one edge, or two neighbours: their order is
  // known without ranks. False when it is not such a round.
  bool RepairFew(double y) {
    if (pending_.size() > 2) return false;
    int32_t first = pending_.front(), second = pending_.size() == 2 ? pending_[1] : -1;
    const bool both = second >= 0 && sweep_.Active(first) && sweep_.Active(second);
    if (both && sweep_.Next(second) == first) std::swap(first, second);
    if (both && sweep_.Next(first) != second) return false;
    pending_.clear();
    for (const int32_t id : {first, second}) {
      if (id >= 0 && sweep_.Active(id) && dirty_[id]) Repair(id, y);
    }
    return true;
  }

  void Mark(int32_t id) {
    if (dirty_[id]) return;
    dirty_[id] = 1;
    pending_.push_back(id);
  }

  void Close(int32_t left, double y) {
    const int32_t right = partner_[left];
    Mark(left);
    Mark(right);
    const double from = openedAt_[left];
    if (y > from) {
      const SweepEdge& l = sweep_.edges()[left];
      const SweepEdge& r = sweep_.edges()[right];
      sink_({{XAt(l, from), from}, {XAt(l, y), y}, {XAt(r, y), y}, {XAt(r, from), from}});
    }
    partner_[left] = -1;
    leftPartner_[right] = -1;
  }

  // The edge that opened the run of inside windings that `id` lies in.
  int32_t RunStart(int32_t id) const {
    while (!(Inside(winding_[id]) && !Inside(Before(id)))) id = sweep_.Prev(id);
    return id;
  }

  // Settles windings and trapezoids from the first unsettled edge left of
  // `start` rightwards, until an edge is reached whose winding did not
  // change and beyond which nothing depends on the stretch walked.
  void Repair(int32_t start, double y) {
    int32_t s = start;
    for (int32_t p = sweep_.Prev(s); p >= 0 && dirty_[p]; p = sweep_.Prev(s)) s = p;
    const int32_t outerLeft = sweep_.Prev(s);
    int64_t before = outerLeft < 0 ? 0 : winding_[outerLeft];
    int32_t runLeft = -1;    // the run's left edge when the run began in this stretch
    bool runBroken = false;  // the run that began before the stretch lost its right edge
    for (int32_t e = s; e >= 0;) {
      const bool wasDirty = dirty_[e] != 0;
      const int64_t old = winding_[e];
      const int64_t w = After(before, e);
      winding_[e] = w;
      dirty_[e] = 0;
      const bool in = Inside(before), out = !Inside(w);
      if (!in && !out) {  // e opens a run
        if (leftPartner_[e] >= 0) Close(leftPartner_[e], y);
        runLeft = e;
        runBroken = false;
      } else if (in && out) {  // e closes the run
        if (partner_[e] >= 0) Close(e, y);
        const int32_t left = runLeft >= 0 ? runLeft : RunStart(outerLeft);
        if (partner_[left] != e) {
          if (partner_[left] >= 0) Close(left, y);
          if (leftPartner_[e] >= 0) Close(leftPartner_[e], y);
          Open(left, e, y);
        }
        runLeft = -1;
        runBroken = false;
      } else {  // inside a run, or outside: e bounds nothing
        if (partner_[e] >= 0) {
          Close(e, y);
          runBroken = runBroken || in;
        }
        if (leftPartner_[e] >= 0) {
          Close(leftPartner_[e], y);
          runBroken = runBroken || in;
        }
      }
      dirty_[e] = 0;  // settled, whatever its trapezoids' closing marked
      before = w;
      const int32_t next = sweep_.Next(e);
      if (!wasDirty && w == old && (next < 0 || !dirty_[next])) {
        if (out) break;                                     // outside every run
        if (runLeft < 0 && !runBroken) break;               // the run from before holds
        if (runLeft >= 0 && partner_[runLeft] >= 0) break;  // the run kept its trapezoid
      }
      e = next;
    }
  }

  const Sweep& sweep_;
  bool nonzero_;
  const TrapezoidSink& sink_;
  std::vector<int64_t> winding_;
  std::vector<int32_t> partner_;      // right edge of the open trapezoid an edge bounds on the left
  std::vector<int32_t> leftPartner_;  // and the reverse
  std::vector<double> openedAt_;
  std::vector<uint8_t> dirty_;
  std::vector<int32_t> pending_;
  std::vector<int32_t> candidates_;
  std::vector<std::pair<int32_t, int32_t>> order_;  // place, edge
};

}  // namespace

void MergedTrapezoids(Sweep& sweep, bool nonzero, const TrapezoidSink& sink) {
  MergedPairing pairing(sweep, nonzero, sink);
  sweep.Run(pairing);
}

void MergedTrapezoids(const std::vector<Segment>& segments, bool nonzero,
                      const TrapezoidSink& sink) {
  Sweep sweep(segments);
  MergedTrapezoids(sweep, nonzero, sink);
}

Form FillTrapezoids(const std::vector<Segment>& segments, bool nonzero, uint64_t budget,
                    const TrapezoidSink& sink, const std::function<void(size_t)>& expect) {
  Sweep sweep(segments);
  if (sweep.SlabCountBound() <= budget) {
    std::vector<Trapezoid> slabs;
    if (SlabTrapezoids(sweep, nonzero, budget, slabs)) {
      if (expect) expect(slabs.size());
      for (const Trapezoid& t : slabs) sink(t);
      return Form::kSlabs;
    }
    sweep.Reset();
  }
  MergedTrapezoids(sweep, nonzero, sink);
  return Form::kMerged;
}

}  // namespace tarvo::conversion::scanline
