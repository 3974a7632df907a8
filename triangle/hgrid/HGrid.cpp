/*
 * Picks the phase functions and manages the triangle slots. A slot goes from NewTriangle through
 * Append into a doubly linked list, and Erase returns it to the free list; Discard does so for one
 * that never joined. Store and links grow together, so a handle indexes both.
 */
#include "triangle/hgrid/HGrid.h"

namespace tarvo::triangle {

// The entries must follow the member order of Form.
const HGrid::Form HGrid::kLiteralForm = {&HGrid::ReadRingsLiteral, &HGrid::InitTrianglesLiteral,
                                         &HGrid::InsertNodeLiteral, &HGrid::CheckBoundIntegrLiteral,
                                         &HGrid::FlagOuterTrisLiteral};
const HGrid::Form HGrid::kFastForm = {&HGrid::ReadRingsFast, &HGrid::InitTrianglesFast,
                                      &HGrid::InsertNodeFast, &HGrid::CheckBoundIntegrFast,
                                      &HGrid::FlagOuterTrisFast};

HGrid::HGrid(Strategy strategy)
    : form_(strategy == Strategy::kLiteral ? &kLiteralForm : &kFastForm) {}

// Growing the store can move its triangles, so references from Tri must not be kept across this
// call; handles may.
CellHandle HGrid::NewTriangle() {
  CellHandle t;
  if (!free_.empty()) {
    t = free_.back();
    free_.pop_back();
    store_[t] = HGrdTri{};
  } else {
    t = static_cast<CellHandle>(store_.size());
    store_.emplace_back();
    links_.emplace_back();
  }
  links_[t] = Link{};
  return t;
}

void HGrid::Append(CellHandle t) {
  links_[t].prev = tail_;
  links_[t].next = kNullHandle;
  links_[t].inList = true;
  if (tail_ != kNullHandle) {
    links_[tail_].next = t;
  } else {
    head_ = t;
  }
  tail_ = t;
  ++count_;
}

// The link is reset here, so a loop over the list must read Next(t) before erasing t.
void HGrid::Erase(CellHandle t) {
  const Link l = links_[t];
  if (l.prev != kNullHandle) {
    links_[l.prev].next = l.next;
  } else {
    head_ = l.next;
  }
  if (l.next != kNullHandle) {
    links_[l.next].prev = l.prev;
  } else {
    tail_ = l.prev;
  }
  --count_;
  Discard(t);
}

void HGrid::Discard(CellHandle t) {
  links_[t] = Link{};
  free_.push_back(t);
}

}  // namespace tarvo::triangle
