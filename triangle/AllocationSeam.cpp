/*
 * Counts checked allocations and refuses at most one per arming.
 */
#include "triangle/AllocationSeam.h"

namespace tarvo::triangle {

namespace {
int64_t failAt = 0;
int64_t made = 0;
}  // namespace

void FailAllocationAt(int64_t k) {
  failAt = k;
  made = 0;
}

int64_t CheckedAllocations() { return made; }

bool AllocationRefused() {
  ++made;
  if (failAt > 0 && made == failAt) {
    // Disarms itself, so later calls return false while counting continues.
    failAt = 0;
    return true;
  }
  return false;
}

}  // namespace tarvo::triangle
