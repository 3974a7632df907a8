// The merged form: a trapezoid stays open while the same two edges bound the
// same stretch of the filled region, and closes only where one of them
// leaves, crosses another edge or stops bounding it. After each event of the
// sweep only the stretch around the edges it touched is looked at again, so
// the work follows the changes, not the number of edges crossing a slab.
#include <algorithm>
#include <cstddef>
#include <new>
#include <utility>

#include "conversion/ScanLine.h"
#include "conversion/ScanLineSweep.h"

namespace tarvo::conversion::scanline {

namespace {

// What the merged form keeps of each edge, in the edge's own record: an
// event reads them together. The winding after an edge is a sum of fewer
// steps than there are edges, so it fits the edge ids' width.
struct EdgeState {
  double openedAt = 0;
  int32_t winding = 0;
  int32_t partner = -1;      // right edge of the open trapezoid it bounds on the left
  int32_t leftPartner = -1;  // and the reverse
  uint8_t dirty = 0;
  uint8_t fresh = 1;  // entered at the present height, not looked at yet
};
static_assert(sizeof(EdgeState) <= Sweep::kRoomBytes && alignof(EdgeState) <= 8);
// Each edge's state as it starts: a sweep made with it gives every room a
// copy as it makes the record, with no pass over the records later.
constexpr EdgeState kBlankState{};

class MergedPairing final : public SweepListener {
 public:
  MergedPairing(Sweep& sweep, bool nonzero, const TrapezoidSink& sink)
      : sweep_(sweep), nonzero_(nonzero), sink_(sink), state_{&sweep} {
    if (!sweep.RoomsStartAs(&kBlankState)) {
      const auto edges = static_cast<int32_t>(sweep.edges().size());
      for (int32_t id = 0; id < edges; ++id) new (sweep.Room(id)) EdgeState;
    }
    FetchLinked(kPartners);
  }

  bool Span(double, double) override { return true; }

  void Leaving(int32_t id, double y) override {
    const Left gone{id, sweep_.Prev(id), sweep_.Next(id), state_[id].leftPartner,
                    state_[id].partner};
    if (leaving_ == 0) {
      left_ = gone;
    } else if (leaving_ == 1) {
      second_ = gone;
    }
    ++leaving_;
    if (state_[id].partner >= 0) Close(id, y);
    if (state_[id].leftPartner >= 0) Close(state_[id].leftPartner, y);
  }

  void Changed(double y, const std::vector<int32_t>& touched) override {
    const bool none = leaving_ == 0, alone = leaving_ == 1, pair = leaving_ == 2;
    leaving_ = 0;
    if (alone && TookThePlace(touched)) {
      Continue(touched.back(), y);
      return;
    }
    if (pair && BothLeft(touched, y)) return;
    if (none && touched.size() == 2 && BothEntered(touched[0], touched[1], y)) return;
    for (int32_t id : touched) Mark(id);
    // From left to right, so that each stretch starts from settled windings;
    // closing a trapezoid unsettles its other edge, hence the rounds.
    while (!pending_.empty()) {
      if (RepairFew(y)) continue;
      OrderPending();
      for (const auto& [place, id] : order_) {
        if (state_[id].dirty) Repair(id, y);
      }
    }
  }

 private:
  // The commonest event: one edge left and another running the same way
  // (mostly the next of its figure) took its place, nothing else changed.
  // Every winding stays as it was, and the trapezoid that the edge bounded,
  // closed as it left, goes on from here with the new edge in its place:
  // what settling the stretch would find, without the walk. Such an event
  // touched only the edge that was after the one leaving (if any) and one
  // entering edge, exchanged none, and the entering edge sits right before
  // that edge after.
  bool TookThePlace(const std::vector<int32_t>& touched) const {
    const size_t expected = left_.next >= 0 ? 2 : 1;
    if (touched.size() != expected || (expected == 2 && touched[0] != left_.next)) return false;
    const int32_t id = touched.back();
    return left_.id >= 0 && sweep_.Next(id) == left_.next &&
           sweep_.edges()[id].step == sweep_.edges()[left_.id].step;
  }
  // The next commonest: the two edges of a highest vertex, side by side in
  // the order, left and nothing else changed. When the winding after the
  // right one is the one before the left one (a figure's two edges there
  // run opposite ways), every other edge keeps its winding and its
  // trapezoids; the only change left after their closing is the run that
  // they parted, on either side, joining up again.
  bool BothLeft(const std::vector<int32_t>& touched, double y) {
    const bool inOrder = left_.next == second_.id;  // the first to leave was the left one
    if (!inOrder && left_.prev != second_.id) return false;
    const Left& a = inOrder ? left_ : second_;
    const Left& b = inOrder ? second_ : left_;
    const int32_t after = b.next;
    if (inOrder) {
      if (touched.size() != (after >= 0 ? 2u : 1u) || touched[0] != b.id ||
          (after >= 0 && touched[1] != after)) {
        return false;
      }
    } else if (after >= 0 ? touched.size() != 2 || touched[0] != after || touched[1] != after
                          : !touched.empty()) {
      return false;
    }
    const int64_t outside = a.prev < 0 ? 0 : state_[a.prev].winding;
    if (state_[b.id].winding != outside) return false;
    const bool joins = Inside(outside) && !Inside(state_[a.id].winding);
    if (joins && (a.leftPartner < 0 || b.partner < 0)) return false;
    for (const int32_t p : pending_) state_[p].dirty = 0;
    pending_.clear();
    if (joins) Open(a.leftPartner, b.partner, y);
    return true;
  }

  // And its mirror: the two edges of a lowest vertex entered side by side
  // and nothing else changed (no edge left, none exchanged). With the
  // winding after the right one that before the left one, they open a run
  // between them, or part the run they entered into, or bound nothing.
  bool BothEntered(int32_t u, int32_t v, double y) {
    if (!state_[u].fresh || !state_[v].fresh) return false;
    const bool inOrder = sweep_.Next(u) == v;
    if (!inOrder && sweep_.Next(v) != u) return false;
    const int32_t a = inOrder ? u : v, b = inOrder ? v : u;
    const int64_t outside = Before(a);
    const int64_t between = After(outside, a);
    if (After(between, b) != outside) return false;
    const bool opens = !Inside(outside) && Inside(between);
    const bool parts = Inside(outside) && !Inside(between);
    int32_t runLeft = -1, runRight = -1;
    if (parts) {
      runLeft = RunStart(sweep_.Prev(a));
      runRight = state_[runLeft].partner;
      if (runRight < 0) return false;
    }
    state_[a].fresh = state_[b].fresh = 0;
    state_[a].winding = static_cast<int32_t>(between);
    state_[b].winding = static_cast<int32_t>(outside);
    if (opens) Open(a, b, y);
    if (parts) {
      Close(runLeft, y);
      state_[runLeft].dirty = state_[runRight].dirty = 0;
      pending_.clear();
      Open(runLeft, a, y);
      Open(b, runRight, y);
    }
    return true;
  }

  void Continue(int32_t id, double y) {
    state_[id].fresh = 0;
    for (const int32_t p : pending_) state_[p].dirty = 0;
    pending_.clear();
    state_[id].winding = state_[left_.id].winding;
    if (left_.partner >= 0) Open(id, left_.partner, y);
    if (left_.leftPartner >= 0) Open(left_.leftPartner, id, y);
  }

  // The pending edges by their places in the order. They mostly lie within
  // a few places of each other (the edges of one event): walking up to
  // kNearby places either way from one of them gathers those near it, in
  // order. The groups so gathered do not interleave (each holds every
  // pending edge within its reach), so the order of their first edges
  // orders them.
  static constexpr int32_t kNearby = 4;
  void OrderPending() {
    candidates_.clear();
    for (int32_t id : pending_) {
      if (!sweep_.Active(id) || state_[id].dirty != 1) continue;
      state_[id].dirty = 2;  // once each, not yet gathered
      candidates_.push_back(id);
    }
    pending_.clear();
    order_.clear();
    groups_.clear();
    for (const int32_t anchor : candidates_) {
      if (state_[anchor].dirty != 2) continue;
      const size_t start = order_.size();
      Gather(anchor, 0);
      int32_t left = sweep_.Prev(anchor), right = sweep_.Next(anchor);
      for (int32_t step = 1; step <= kNearby && order_.size() < candidates_.size(); ++step) {
        if (left < 0 && right < 0) break;
        if (left >= 0) {
          Gather(left, -step);
          left = sweep_.Prev(left);
        }
        if (right >= 0) {
          Gather(right, step);
          right = sweep_.Next(right);
        }
      }
      std::sort(order_.begin() + static_cast<std::ptrdiff_t>(start), order_.end());
      groups_.push_back({start, order_.size()});
    }
    if (groups_.size() > 1) {
      std::sort(groups_.begin(), groups_.end(), [this](const auto& u, const auto& v) {
        return sweep_.Before(order_[u.first].second, order_[v.first].second);
      });
      gathered_.swap(order_);
      order_.clear();
      for (const auto& [from, to] : groups_) {
        order_.insert(order_.end(), gathered_.begin() + static_cast<std::ptrdiff_t>(from),
                      gathered_.begin() + static_cast<std::ptrdiff_t>(to));
      }
    }
    for (int32_t id : candidates_) state_[id].dirty = 1;
  }
  void Gather(int32_t id, int32_t place) {
    if (state_[id].dirty != 2) return;
    state_[id].dirty = 3;
    order_.push_back({place, id});
  }

  // Winding after an edge: the nonzero rule sums the edges' directions, the
  // even-odd rule needs only their count's parity.
  bool Inside(int64_t w) const { return nonzero_ ? w != 0 : (w & 1) != 0; }
  int64_t After(int64_t w, int32_t id) const {
    return nonzero_ ? w + sweep_.edges()[id].step : (w + 1) & 1;
  }
  int64_t Before(int32_t id) const {
    const int32_t p = sweep_.Prev(id);
    return p < 0 ? 0 : state_[p].winding;
  }

  void Open(int32_t left, int32_t right, double y) {
    state_[left].partner = right;
    state_[right].leftPartner = left;
    state_[left].openedAt = y;
  }
  // The usual round leaves a few edges to settle (besides edges that left
  // or were settled already) side by side in the order: their order is
  // known by walking from the first of them. False when it is not such a
  // round.
  static constexpr int kFew = 4;
  bool RepairFew(double y) {
    int32_t live[kFew];
    int count = 0;
    auto isLive = [&](int32_t id) {
      for (int i = 0; i < count; ++i) {
        if (live[i] == id) return true;
      }
      return false;
    };
    for (const int32_t id : pending_) {
      if (!sweep_.Active(id) || !state_[id].dirty || isLive(id)) continue;
      if (count == kFew) return false;
      live[count++] = id;
    }
    if (count > 1) {
      int first = 0;
      while (first < count && isLive(sweep_.Prev(live[first]))) ++first;
      if (first == count) return false;
      std::swap(live[0], live[first]);
      for (int i = 1; i < count; ++i) {
        const int32_t next = sweep_.Next(live[i - 1]);
        int k = i;
        while (k < count && live[k] != next) ++k;
        if (k == count) return false;  // not side by side
        std::swap(live[i], live[k]);
      }
    }
    pending_.clear();
    for (int i = 0; i < count; ++i) {
      if (state_[live[i]].dirty) Repair(live[i], y);
    }
    return true;
  }

  // Inline: twice in every closing, and mostly one store.
  __attribute__((always_inline)) void Mark(int32_t id) {
    EdgeState& s = state_[id];
    s.fresh = 0;
    if (s.dirty) return;
    s.dirty = 1;
    pending_.push_back(id);
  }

  void Close(int32_t left, double y) {
    const int32_t right = state_[left].partner;
    Mark(left);
    Mark(right);
    const double from = state_[left].openedAt;
    if (y > from) {
      const SweepEdge l = sweep_.edges()[left];
      const SweepEdge r = sweep_.edges()[right];
      sink_({{XAt(l, from), from}, {XAt(l, y), y}, {XAt(r, y), y}, {XAt(r, from), from}});
    }
    state_[left].partner = -1;
    state_[right].leftPartner = -1;
  }

  // The edge that opened the run of inside windings that `id` lies in.
  int32_t RunStart(int32_t id) const {
    while (!(Inside(state_[id].winding) && !Inside(Before(id)))) id = sweep_.Prev(id);
    return id;
  }

  // Settles windings and trapezoids from the first unsettled edge left of
  // `start` rightwards, until an edge is reached whose winding did not
  // change and beyond which nothing depends on the stretch walked.
  void Repair(int32_t start, double y) {
    int32_t s = start;
    for (int32_t p = sweep_.Prev(s); p >= 0 && state_[p].dirty; p = sweep_.Prev(s)) s = p;
    const int32_t outerLeft = sweep_.Prev(s);
    int64_t before = outerLeft < 0 ? 0 : state_[outerLeft].winding;
    int32_t runLeft = -1;    // the run's left edge when the run began in this stretch
    bool runBroken = false;  // the run that began before the stretch lost its right edge
    for (int32_t e = s; e >= 0;) {
      const bool wasDirty = state_[e].dirty != 0;
      const int64_t old = state_[e].winding;
      const int64_t w = After(before, e);
      state_[e].winding = static_cast<int32_t>(w);
      state_[e].dirty = 0;
      const bool in = Inside(before), out = !Inside(w);
      if (!in && !out) {  // e opens a run
        if (state_[e].leftPartner >= 0) Close(state_[e].leftPartner, y);
        runLeft = e;
        runBroken = false;
      } else if (in && out) {  // e closes the run
        if (state_[e].partner >= 0) Close(e, y);
        const int32_t left = runLeft >= 0 ? runLeft : RunStart(outerLeft);
        if (state_[left].partner != e) {
          if (state_[left].partner >= 0) Close(left, y);
          if (state_[e].leftPartner >= 0) Close(state_[e].leftPartner, y);
          Open(left, e, y);
        }
        runLeft = -1;
        runBroken = false;
      } else {  // inside a run, or outside: e bounds nothing
        if (state_[e].partner >= 0) {
          Close(e, y);
          runBroken = runBroken || in;
        }
        if (state_[e].leftPartner >= 0) {
          Close(state_[e].leftPartner, y);
          runBroken = runBroken || in;
        }
      }
      state_[e].dirty = 0;  // settled, whatever its trapezoids' closing marked
      before = w;
      const int32_t next = sweep_.Next(e);
      if (!wasDirty && w == old && (next < 0 || !state_[next].dirty)) {
        if (out) break;                                           // outside every run
        if (runLeft < 0 && !runBroken) break;                     // the run from before holds
        if (runLeft >= 0 && state_[runLeft].partner >= 0) break;  // the run kept its trapezoid
      }
      e = next;
    }
  }

  const Sweep& sweep_;
  bool nonzero_;
  const TrapezoidSink& sink_;
  // The states by edge id, as a vector of them reads.
  struct States {
    Sweep* sweep;
    EdgeState& operator[](int32_t id) const {
      return *std::launder(static_cast<EdgeState*>(sweep->Room(id)));
    }
  };
  States state_;
  static constexpr int kPartners[2] = {offsetof(EdgeState, partner),
                                       offsetof(EdgeState, leftPartner)};
  // The edge that left at the present height, while it is the only one:
  // the edge then after it and the partners it had.
  struct Left {
    int32_t id = -1, prev = -1, next = -1, leftPartner = -1, partner = -1;
  };
  Left left_;
  Left second_;          // the second edge to leave there, read when it is the last
  int32_t leaving_ = 0;  // edges that left at the present height
  std::vector<int32_t> pending_;
  std::vector<int32_t> candidates_;
  std::vector<std::pair<size_t, size_t>> groups_;   // stretches of order_
  std::vector<std::pair<int32_t, int32_t>> order_;  // place, edge
  std::vector<std::pair<int32_t, int32_t>> gathered_;
};

}  // namespace

void MergedTrapezoids(Sweep& sweep, bool nonzero, const TrapezoidSink& sink) {
  MergedPairing pairing(sweep, nonzero, sink);
  sweep.Run(pairing);
}

void MergedTrapezoids(const std::vector<Segment>& segments, bool nonzero,
                      const TrapezoidSink& sink) {
  Sweep sweep(segments, &kBlankState);
  MergedTrapezoids(sweep, nonzero, sink);
}

namespace {

Form FillTrapezoids(Sweep& sweep, bool nonzero, uint64_t budget, const TrapezoidSink& sink,
                    const std::function<void(size_t)>& expect) {
  if (sweep.SlabCountBound(budget) <= budget) {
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

}  // namespace

Form FillTrapezoids(const std::vector<Segment>& segments, bool nonzero, uint64_t budget,
                    const TrapezoidSink& sink, const std::function<void(size_t)>& expect) {
  Sweep sweep(segments, &kBlankState);
  return FillTrapezoids(sweep, nonzero, budget, sink, expect);
}

Form FillTrapezoids(const std::vector<FigureView>& figures, bool swapped, bool nonzero,
                    uint64_t budget, const TrapezoidSink& sink,
                    const std::function<void(size_t)>& expect) {
  Sweep sweep(figures, swapped, &kBlankState);
  return FillTrapezoids(sweep, nonzero, budget, sink, expect);
}

}  // namespace tarvo::conversion::scanline
