#include "triangle/ChainSweep.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "triangle/SweepStatus.h"

namespace tarvo::triangle::chains {

namespace {

bool LexLess(const Vect2D& p, const Vect2D& q) { return p.x < q.x || (p.x == q.x && p.y < q.y); }

// More chains than this share of the vertices (a zigzag, a comb's teeth)
// make the heap and the starts cost more than the sweep's sort saves.
constexpr size_t kVerticesPerStart = 32;
// Beyond this many chains cut by the sweep line at once, inserting into the
// array costs more than the tree.
constexpr size_t kMostAtOnce = 256;

struct Chain {
  uint32_t from;  // its current edge, from .. to (vertex indices)
  uint32_t to;
  bool forward;    // walks the ring forward
  uint32_t place;  // in the status
};

// The sweep order as a key per point. On device integers one word, the
// offsets from the lower left corner side by side, compared without a
// branch; otherwise the point itself.
struct WordOrder {
  using Key = uint64_t;
  double xmin, ymin;
  Key Of(const Vect2D& p) const {
    // Through the signed conversion: one instruction, where the unsigned
    // one branches.
    return static_cast<uint64_t>(static_cast<int64_t>(p.x - xmin)) << 32 |
           static_cast<uint64_t>(static_cast<int64_t>(p.y - ymin));
  }
  static bool Less(Key a, Key b) { return a < b; }
};
struct PointOrder {
  using Key = Vect2D;
  Key Of(const Vect2D& p) const { return p; }
  static bool Less(const Key& a, const Key& b) { return LexLess(a, b); }
};

// The chains by the points where their current edges end, least first.
template <typename Order>
class Heap {
 public:
  using Key = typename Order::Key;
  struct Item {
    Key key;
    uint32_t chain;
  };
  void Reserve(size_t n) { items_.reserve(n); }
  bool Empty() const { return items_.empty(); }
  const Item& Top() const { return items_.front(); }
  void Push(const Item& u) {
    items_.push_back(u);
    size_t i = items_.size() - 1;
    while (i > 0) {
      const size_t parent = (i - 1) / 2;
      if (!Order::Less(u.key, items_[parent].key)) break;
      items_[i] = items_[parent];
      i = parent;
    }
    items_[i] = u;
  }
  void Pop() {
    const Item last = items_.back();
    items_.pop_back();
    if (!items_.empty()) Settle(last);
  }
  // Pop and Push in one.
  void ReplaceTop(const Item& u) { Settle(u); }

 private:
  // Puts u in the top's place and lets it sink to where it belongs.
  void Settle(const Item& u) {
    const size_t n = items_.size();
    size_t i = 0;
    for (;;) {
      size_t child = 2 * i + 1;
      if (child >= n) break;
      child += child + 1 < n && Order::Less(items_[child + 1].key, items_[child].key);
      if (!Order::Less(items_[child].key, u.key)) break;
      items_[i] = items_[child];
      i = child;
    }
    items_[i] = u;
  }

  std::vector<Item> items_;
};

template <typename Order>
class Sweep {
 public:
  Sweep(const RingView& ring, Order order)
      : v_(ring.v), m_(ring.m), orient_(ring.plain), order_(order) {}

  bool Run() {
    // Where the ring turns from falling to rising, two chains begin.
    std::vector<uint32_t> starts;
    const size_t most = m_ / kVerticesPerStart + 8;
    for (size_t i = 0; i < m_; ++i) {
      if (LexLess(v_[i], v_[Prev(i)]) && LexLess(v_[i], v_[Next(i)])) {
        if (starts.size() == most) return false;
        starts.push_back(static_cast<uint32_t>(i));
      }
    }
    std::sort(starts.begin(), starts.end(),
              [&](uint32_t a, uint32_t b) { return LexLess(v_[a], v_[b]); });
    chains_.reserve(2 * starts.size());
    heap_.Reserve(2 * starts.size());
    size_t s = 0;
    Key last{};  // the last event's point
    bool first = true;
    while (s < starts.size() || !heap_.Empty()) {
      const Key next = s < starts.size() ? order_.Of(v_[starts[s]]) : Key{};
      const bool start =
          s < starts.size() && (heap_.Empty() || !Order::Less(heap_.Top().key, next));
      const Key p = start ? next : heap_.Top().key;
      // Two events at one point: the ring touches itself there (but where
      // two chains end together, taken below as one event).
      if (!first && !Order::Less(last, p)) return false;
      last = p;
      first = false;
      if (start) {
        if (!Begin(starts[s++])) return false;
        continue;
      }
      const uint32_t c = heap_.Top().chain;
      Chain& chain = chains_[c];
      const uint32_t after = static_cast<uint32_t>(chain.forward ? Next(chain.to) : Prev(chain.to));
      if (LexLess(v_[chain.to], v_[after])) {
        // The chain goes on: its next edge takes the place of the last.
        chain.from = chain.to;
        chain.to = after;
        if (!ApartFromNeighbours(chain.place)) return false;
        heap_.ReplaceTop({order_.Of(v_[after]), c});
        continue;
      }
      // The chain ends where the ring turns back: so does the chain beside
      // it, whose end is the next event.
      heap_.Pop();
      if (heap_.Empty()) return false;
      const uint32_t d = heap_.Top().chain;
      heap_.Pop();
      if (chains_[d].to != chain.to) return false;
      const uint32_t low = std::min(chain.place, chains_[d].place);
      if (std::max(chain.place, chains_[d].place) != low + 1) return false;
      status_.erase(status_.begin() + low, status_.begin() + low + 2);
      for (size_t k = low; k < status_.size(); ++k) chains_[status_[k]].place = k;
      if (low > 0 && low < status_.size() && !Apart(status_[low - 1], status_[low])) return false;
    }
    return true;
  }

 private:
  using Key = typename Order::Key;

  size_t Next(size_t i) const { return i + 1 == m_ ? 0 : i + 1; }
  size_t Prev(size_t i) const { return i == 0 ? m_ - 1 : i - 1; }

  // Two chains begin at vertex i, one walking the ring each way.
  bool Begin(uint32_t i) {
    const uint32_t ahead = static_cast<uint32_t>(Next(i));
    const uint32_t behind = static_cast<uint32_t>(Prev(i));
    const int turn = orient_(v_[i], v_[ahead], v_[behind]);
    if (turn == 0) return false;  // along one line: they overlap
    // The status' first chain whose edge passes above the point.
    const Vect2D& p = v_[i];
    size_t lo = 0, hi = status_.size();
    while (lo < hi) {
      const size_t mid = (lo + hi) / 2;
      const Chain& c = chains_[status_[mid]];
      const int o = orient_(v_[c.from], v_[c.to], p);
      if (o == 0) return false;  // on that edge
      if (o > 0) {
        lo = mid + 1;
      } else {
        hi = mid;
      }
    }
    if (status_.size() + 2 > kMostAtOnce) return false;
    // The edge ahead lies below the one behind when that turns left of it.
    const uint32_t first = static_cast<uint32_t>(chains_.size());
    const bool aheadBelow = turn > 0;
    chains_.push_back(Chain{i, aheadBelow ? ahead : behind, aheadBelow, 0});
    chains_.push_back(Chain{i, aheadBelow ? behind : ahead, !aheadBelow, 0});
    status_.insert(status_.begin() + lo, {first, first + 1});
    for (size_t k = lo; k < status_.size(); ++k) chains_[status_[k]].place = k;
    for (uint32_t c : {first, first + 1}) heap_.Push({order_.Of(v_[chains_[c].to]), c});
    return (lo == 0 || Apart(status_[lo - 1], first)) &&
           (lo + 2 == status_.size() || Apart(first + 1, status_[lo + 2]));
  }

  bool ApartFromNeighbours(size_t place) const {
    const uint32_t c = status_[place];
    return (place == 0 || Apart(status_[place - 1], c)) &&
           (place + 1 == status_.size() || Apart(c, status_[place + 1]));
  }

  // Whether the current edges of two chains have no point in common, or
  // only the vertex where both chains begin or end, without running along
  // one line from it.
  bool Apart(uint32_t a, uint32_t b) const {
    const Chain& ca = chains_[a];
    const Chain& cb = chains_[b];
    const Vect2D& p = v_[ca.from];
    const Vect2D& q = v_[ca.to];
    const Vect2D& r = v_[cb.from];
    const Vect2D& s = v_[cb.to];
    if (ca.from == cb.from) return orient_(p, q, s) != 0;
    if (ca.to == cb.to) return orient_(q, p, r) != 0;
    // Apart in y: the common case of neighbours (in x both reach the sweep
    // line).
    if (std::max(p.y, q.y) < std::min(r.y, s.y) || std::max(r.y, s.y) < std::min(p.y, q.y)) {
      return true;
    }
    const int o1 = orient_(p, q, r), o2 = orient_(p, q, s);
    if (o1 * o2 > 0) return true;
    const int o3 = orient_(r, s, p), o4 = orient_(r, s, q);
    if (o3 * o4 > 0) return true;
    // Collinear with boxes that meet, or crossing, or touching.
    return false;
  }

  const Vect2D* v_;
  size_t m_;
  sweep::Orientation orient_;
  Order order_;
  std::vector<Chain> chains_;
  std::vector<uint32_t> status_;  // chains, lowest first
  Heap<Order> heap_;
};

}  // namespace

bool ShownSimple(const RingView& ring) {
  if (ring.plain) return Sweep<WordOrder>(ring, {ring.v[ring.xlo].x, ring.v[ring.ylo].y}).Run();
  return Sweep<PointOrder>(ring, {}).Run();
}

bool ShownSimple(const Vect2D* points, size_t size) {
  RingView ring;
  return ReadRing(points, size, ring) && ShownSimple(ring);
}

}  // namespace tarvo::triangle::chains
