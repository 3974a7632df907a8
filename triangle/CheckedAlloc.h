// Allocation sites that the triangulator reports as ExceptMem when the
// allocation is refused (through the seam). Memory exhaustion of the process
// (std::bad_alloc) is not the triangulator's failure: it passes on to the
// caller like every other exception that is not of the Except family.
#pragma once

#include "triangle/Except.h"
#include "triangle/FaultSeams.h"

namespace tarvo::triangle {

template <typename Make>
auto CheckedAlloc(const char* message, const char* file, int line, Make&& make) {
  if (AllocationFaults().Trip()) throw new ExceptMem(message, file, line);
  return make();
}

}  // namespace tarvo::triangle

#define TARVO_CHECKED_ALLOC(message, ...) \
  ::tarvo::triangle::CheckedAlloc((message), __FILE__, __LINE__, [&] { return __VA_ARGS__; })
