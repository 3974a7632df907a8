/*
 * Keeps a sorted sequence of edges under insertion, removal and replacement; geometry enters only
 * through Below, and the rest works on node indices. Insert walks down the inner keys to a leaf. A
 * full leaf splits, and AddSibling hands the new half to the parent, which may split in turn, up
 * to a new root. Erase goes the other way through RemoveChild once a leaf empties. KeyChanged
 * carries a changed last entry upwards, and leafOf_ must follow an entry that moves to another
 * leaf, because Find relies on it. A Place holds only until the next insertion or erasure, since
 * slots shift.
 */
#include "triangle/SweepStatus.h"

#include <algorithm>

namespace tarvo::triangle::sweep {

namespace {

// Equal x is decided by y, so a vertical edge has a definite start too.
bool LexLess(const Vect2D& p, const Vect2D& q) { return p.x < q.x || (p.x == q.x && p.y < q.y); }

}  // namespace

// Both edges run from l to r, so a point on the positive side of one lies above it. Testing the
// later start against the earlier edge keeps the tested point within that edge's span. Example:
// with b from (0,0) to (4,0) and a starting at (1,-1), the determinant is -4, so a is below b.
bool Below(const Entry& a, const Entry& b, const Orientation& orient) {
  if (a.edge == b.edge) return false;
  // Against the line of the edge that started first: the other's start, or
  // its end when the start lies on that line.
  if (LexLess(b.l, a.l)) {
    int o = orient(b.l, b.r, a.l);
    if (o == 0) o = orient(b.l, b.r, a.r);
    if (o != 0) return o < 0;
  } else {
    int o = orient(a.l, a.r, b.l);
    if (o == 0) o = orient(a.l, a.r, b.r);
    // The roles are swapped here: b supplies the tested point, so a positive sign puts b above a.
    if (o != 0) return o > 0;
  }
  return a.edge < b.edge;
}

Status::Status(size_t edges, Orientation orient) : leafOf_(edges, kNone), orient_(orient) {}

uint32_t Status::NewLeaf() {
  if (!freeLeaves_.empty()) {
    const uint32_t id = freeLeaves_.back();
    freeLeaves_.pop_back();
    // The old entries stay in a reused leaf; a count of 0 puts them out of reach.
    leaves_[id].count = 0;
    leaves_[id].parent = leaves_[id].prev = leaves_[id].next = kNone;
    return id;
  }
  leaves_.emplace_back();
  return static_cast<uint32_t>(leaves_.size() - 1);
}

uint32_t Status::NewInner(bool overLeaves) {
  uint32_t id;
  if (!freeInners_.empty()) {
    id = freeInners_.back();
    freeInners_.pop_back();
  } else {
    inners_.emplace_back();
    id = static_cast<uint32_t>(inners_.size() - 1);
  }
  inners_[id].count = 0;
  inners_[id].parent = kNone;
  inners_[id].overLeaves = overLeaves;
  return id;
}

// Leaves and inner nodes are numbered separately, so one number can name one of each and isLeaf
// must tell which.
uint32_t& Status::ParentOf(uint32_t node, bool isLeaf) {
  return isLeaf ? leaves_[node].parent : inners_[node].parent;
}

// The child must be under inner: the scan has no other end.
uint32_t Status::SlotOf(const Inner& inner, uint32_t child) {
  uint32_t k = 0;
  while (inner.children[k] != child) ++k;
  return k;
}

void Status::KeyChanged(uint32_t child, bool isLeaf, const Entry& key) {
  uint32_t parent = ParentOf(child, isLeaf);
  while (parent != kNone) {
    Inner& p = inners_[parent];
    const uint32_t k = SlotOf(p, child);
    p.keys[k] = key;
    // When the child is not the last one, the parent's own last entry is unchanged, and so are the
    // keys above it.
    if (k + 1 != p.count) return;
    child = parent;
    parent = p.parent;
  }
}

Status::Place Status::Insert(const Entry& entry) {
  if (root_ == kNone) {
    root_ = NewLeaf();
    rootIsLeaf_ = true;
  }
  uint32_t node = root_;
  bool isLeaf = rootIsLeaf_;
  while (!isLeaf) {
    const Inner& in = inners_[node];
    // The first child whose last entry lies above; the last child when none.
    uint32_t lo = 0, hi = in.count - 1;
    // hi starts at the last child, not past it, so an entry above all the keys still descends
    // there; InsertInLeaf then raises the keys on the way up.
    while (lo < hi) {
      const uint32_t mid = (lo + hi) / 2;
      if (Below(entry, in.keys[mid], orient_)) {
        hi = mid;
      } else {
        lo = mid + 1;
      }
    }
    isLeaf = in.overLeaves;
    node = in.children[lo];
  }
  const Leaf& l = leaves_[node];
  // Here hi is one past the last entry, so the new one can go at the end. With three entries, two
  // of them below the new one, lo goes 0, 2 and stays at 2.
  uint32_t lo = 0, hi = l.count;
  while (lo < hi) {
    const uint32_t mid = (lo + hi) / 2;
    if (Below(entry, l.entries[mid], orient_)) {
      hi = mid;
    } else {
      lo = mid + 1;
    }
  }
  return InsertInLeaf(node, lo, entry);
}

Status::Place Status::InsertNear(Place near, const Entry& entry) {
  // Right below near, or right above it, exactly where the search would put
  // it; otherwise the search.
  const Entry& at = At(near);
  // The sequence is sorted, so fitting between near and one neighbour settles the place. A null
  // neighbour means that near stands at that end.
  if (Below(entry, at, orient_)) {
    const Entry* below = BelowOf(near);
    if (below == nullptr || Below(*below, entry, orient_)) {
      return InsertInLeaf(near.leaf, near.slot, entry);
    }
  } else {
    const Entry* above = AboveOf(near);
    if (above == nullptr || Below(entry, *above, orient_)) {
      // The slot may be one past the leaf's last entry: the entry is then appended here, not put
      // at the front of the next leaf.
      return InsertInLeaf(near.leaf, near.slot + 1, entry);
    }
  }
  return Insert(entry);
}

Status::Place Status::InsertInLeaf(uint32_t leaf, uint32_t slot, const Entry& entry) {
  if (leaves_[leaf].count == kLeafSize) {
    const uint32_t right = SplitLeaf(leaf);
    const uint32_t half = leaves_[leaf].count;
    // A full leaf of 32 splits into 16 and 16. Slot 20 becomes slot 4 on the right, while slot 16
    // stays on the left as its new end, which is the same position in the order.
    if (slot > half) {
      leaf = right;
      slot -= half;
    }
  }
  Leaf& l = leaves_[leaf];
  std::copy_backward(l.entries + slot, l.entries + l.count, l.entries + l.count + 1);
  l.entries[slot] = entry;
  ++l.count;
  leafOf_[entry.edge] = leaf;
  if (slot + 1 == l.count) KeyChanged(leaf, true, entry);
  return Place{leaf, slot};
}

// The edge must be in: Erase and Replace leave the old edge's leafOf_ value behind, and the scan
// stops only at a match.
Status::Place Status::Find(uint32_t edge) const {
  const uint32_t leaf = leafOf_[edge];
  const Leaf& l = leaves_[leaf];
  uint32_t slot = 0;
  while (l.entries[slot].edge != edge) ++slot;
  return Place{leaf, slot};
}

void Status::Erase(Place place) {
  Leaf& l = leaves_[place.leaf];
  std::copy(l.entries + place.slot + 1, l.entries + l.count, l.entries + place.slot);
  --l.count;
  if (l.count > 0) {
    // The count is already lowered, so equality means that the last entry went and its predecessor
    // becomes the key.
    if (place.slot == l.count) KeyChanged(place.leaf, true, l.entries[l.count - 1]);
    return;
  }
  // An empty leaf must leave the chain, since BelowOf and AboveOf read an entry of the adjacent
  // leaf without looking at its count.
  if (l.prev != kNone) leaves_[l.prev].next = l.next;
  if (l.next != kNone) leaves_[l.next].prev = l.prev;
  const uint32_t parent = l.parent;
  freeLeaves_.push_back(place.leaf);
  if (parent == kNone) {
    root_ = kNone;
  } else {
    RemoveChild(parent, place.leaf);
  }
}

void Status::Replace(Place place, const Entry& entry) {
  Leaf& l = leaves_[place.leaf];
  l.entries[place.slot] = entry;
  leafOf_[entry.edge] = place.leaf;
  // Keys are copies, so without this the replaced edge would live on in the inner nodes and steer
  // later searches.
  if (place.slot + 1 == l.count) KeyChanged(place.leaf, true, entry);
}

const Entry* Status::BelowOf(Place place) const {
  const Leaf& l = leaves_[place.leaf];
  if (place.slot > 0) return &l.entries[place.slot - 1];
  if (l.prev == kNone) return nullptr;
  const Leaf& prev = leaves_[l.prev];
  return &prev.entries[prev.count - 1];
}

const Entry* Status::AboveOf(Place place) const {
  const Leaf& l = leaves_[place.leaf];
  if (place.slot + 1 < l.count) return &l.entries[place.slot + 1];
  if (l.next == kNone) return nullptr;
  return &leaves_[l.next].entries[0];
}

uint32_t Status::SplitLeaf(uint32_t leaf) {
  // This comes before the references below, because growing leaves_ may move every leaf.
  const uint32_t right = NewLeaf();
  Leaf& l = leaves_[leaf];
  Leaf& r = leaves_[right];
  const uint32_t half = l.count / 2;
  std::copy(l.entries + half, l.entries + l.count, r.entries);
  r.count = l.count - half;
  l.count = half;
  for (uint32_t i = 0; i < r.count; ++i) leafOf_[r.entries[i].edge] = right;
  r.prev = leaf;
  r.next = l.next;
  if (l.next != kNone) leaves_[l.next].prev = right;
  l.next = right;
  // This waits until both counts are set, as AddSibling reads the last entry of each half for the
  // keys.
  AddSibling(leaf, right, true);
  return right;
}

uint32_t Status::SplitInner(uint32_t inner) {
  const uint32_t right = NewInner(inners_[inner].overLeaves);
  Inner& in = inners_[inner];
  Inner& r = inners_[right];
  const uint32_t half = in.count / 2;
  std::copy(in.children + half, in.children + in.count, r.children);
  std::copy(in.keys + half, in.keys + in.count, r.keys);
  r.count = in.count - half;
  in.count = half;
  // KeyChanged and RemoveChild climb by parent, so the children that moved must name their new
  // node.
  for (uint32_t i = 0; i < r.count; ++i) ParentOf(r.children[i], r.overLeaves) = right;
  AddSibling(inner, right, false);
  return right;
}

void Status::AddSibling(uint32_t existing, uint32_t added, bool isLeaf) {
  const auto lastOf = [&](uint32_t node) -> const Entry& {
    if (isLeaf) return leaves_[node].entries[leaves_[node].count - 1];
    return inners_[node].keys[inners_[node].count - 1];
  };
  uint32_t parent = ParentOf(existing, isLeaf);
  if (parent == kNone) {
    const uint32_t root = NewInner(isLeaf);
    Inner& p = inners_[root];
    p.children[0] = existing;
    p.children[1] = added;
    p.keys[0] = lastOf(existing);
    p.keys[1] = lastOf(added);
    p.count = 2;
    ParentOf(existing, isLeaf) = root;
    ParentOf(added, isLeaf) = root;
    root_ = root;
    rootIsLeaf_ = false;
    return;
  }
  if (inners_[parent].count == kInnerSize) {
    SplitInner(parent);
    // The split may have moved existing into the new right half, so its parent is read again.
    parent = ParentOf(existing, isLeaf);
  }
  Inner& p = inners_[parent];
  const uint32_t k = SlotOf(p, existing);
  std::copy_backward(p.children + k + 1, p.children + p.count, p.children + p.count + 1);
  std::copy_backward(p.keys + k + 1, p.keys + p.count, p.keys + p.count + 1);
  // The entries under the parent stay the same: the added node takes the
  // upper part of existing's, and with it existing's old last entry.
  p.children[k + 1] = added;
  p.keys[k + 1] = p.keys[k];
  p.keys[k] = lastOf(existing);
  ++p.count;
  ParentOf(added, isLeaf) = parent;
}

void Status::RemoveChild(uint32_t parent, uint32_t child) {
  Inner& p = inners_[parent];
  const uint32_t k = SlotOf(p, child);
  std::copy(p.children + k + 1, p.children + p.count, p.children + k);
  std::copy(p.keys + k + 1, p.keys + p.count, p.keys + k);
  --p.count;
  // An emptied inner node goes too, and its own parent loses a child in turn; if that reaches the
  // root, the tree is empty.
  if (p.count == 0) {
    const uint32_t grand = p.parent;
    freeInners_.push_back(parent);
    if (grand == kNone) {
      root_ = kNone;
    } else {
      RemoveChild(grand, parent);
    }
    return;
  }
  // The last child went, so the ancestors still hold a copy of its last entry and need the one
  // before it.
  if (k == p.count) KeyChanged(parent, false, p.keys[p.count - 1]);
  if (parent == root_ && p.count == 1) {
    // A root of one child gives way to it.
    root_ = p.children[0];
    rootIsLeaf_ = p.overLeaves;
    ParentOf(root_, rootIsLeaf_) = kNone;
    freeInners_.push_back(parent);
  }
}

bool Status::SoundBelow(uint32_t node, bool isLeaf, uint32_t parent, const Entry** last,
                        std::vector<uint32_t>& leaves) const {
  if (isLeaf) {
    const Leaf& l = leaves_[node];
    if (l.count == 0 || l.parent != parent) return false;
    for (uint32_t i = 0; i < l.count; ++i) {
      if (leafOf_[l.entries[i].edge] != node) return false;
    }
    leaves.push_back(node);
    *last = &l.entries[l.count - 1];
    return true;
  }
  const Inner& in = inners_[node];
  if (in.count == 0 || in.parent != parent) return false;
  for (uint32_t k = 0; k < in.count; ++k) {
    const Entry* childLast = nullptr;
    if (!SoundBelow(in.children[k], in.overLeaves, node, &childLast, leaves)) return false;
    const Entry& key = in.keys[k];
    // Both ends are compared besides the edge number, so a key with outdated points fails too.
    if (key.edge != childLast->edge || !(key.l == childLast->l) || !(key.r == childLast->r)) {
      return false;
    }
    *last = childLast;
  }
  return true;
}

// Links, counts and copies are checked, not the order under Below. An empty tree counts as sound.
bool Status::Sound() const {
  if (root_ == kNone) return true;
  if (!rootIsLeaf_ && inners_[root_].count < 2) return false;
  std::vector<uint32_t> order;
  const Entry* last = nullptr;
  if (!SoundBelow(root_, rootIsLeaf_, kNone, &last, order)) return false;
  for (size_t i = 0; i < order.size(); ++i) {
    const Leaf& l = leaves_[order[i]];
    // The walk's order is the measure for the chain: with leaves 3, 7, 5, leaf 7 must have prev 3
    // and next 5, and the outer links must be kNone.
    if (l.prev != (i == 0 ? kNone : order[i - 1])) return false;
    if (l.next != (i + 1 == order.size() ? kNone : order[i + 1])) return false;
  }
  return true;
}

}  // namespace tarvo::triangle::sweep
