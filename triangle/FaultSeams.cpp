/*
 * Keeps the single allocation seam, constant-initialized so that it exists before dynamic
 * initializers run.
 */
#include "triangle/FaultSeams.h"

namespace tarvo::triangle {
namespace {

constinit FaultSeam<> allocationFaults{"triangulator allocation"};

}  // namespace

FaultSeam<>& AllocationFaults() { return allocationFaults; }

}  // namespace tarvo::triangle
