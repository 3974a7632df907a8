// The triangulator's fault seam (see host/FaultSeam.h): every allocation that
// the triangulator reports as ExceptMem asks it first, so a test can make the
// k-th of them fail without exhausting the machine.
#pragma once

#include "host/FaultSeam.h"

namespace tarvo::triangle {

/// Asked before each checked allocation (TARVO_CHECKED_ALLOC); a trip
/// makes it throw ExceptMem.
FaultSeam<>& AllocationFaults();

}  // namespace tarvo::triangle
