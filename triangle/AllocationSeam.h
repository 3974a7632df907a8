// Seam for the triangulator's allocation failures: every allocation that the
// triangulator reports as ExceptMem passes through AllocationRefused(), so a
// test can make the k-th of them fail without exhausting the machine.
#pragma once

#include <cstdint>

namespace tarvo::triangle {

// Fail the k-th checked allocation from now on (1 = the next one); 0 turns
// the injection off. The count is process-wide and single-threaded.
void FailAllocationAt(int64_t k);
// Checked allocations made since the last FailAllocationAt.
int64_t CheckedAllocations();
// True when the current allocation is to fail.
bool AllocationRefused();

}  // namespace tarvo::triangle
