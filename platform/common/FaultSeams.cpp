/*
 * Holds one allocation seam, constant-initialised so that other static initialisers can already
 * use it.
 */
#include "platform/FaultSeams.h"

namespace tarvo::platform {
namespace {

constinit FaultSeam<size_t> allocationFaults{"global memory allocation"};

}  // namespace

FaultSeam<size_t>& AllocationFaults() { return allocationFaults; }

}  // namespace tarvo::platform
