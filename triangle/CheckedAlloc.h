// Allocation sites that the triangulator reports as ExceptMem: a refused
// allocation (the test seam) or a real one that fails.
#pragma once

#include <new>

#include "triangle/AllocationSeam.h"
#include "triangle/Except.h"

namespace tarvo::triangle {

template <typename Make>
auto CheckedAlloc(const char* message, const char* file, int line, Make&& make) {
  if (AllocationRefused()) throw new ExceptMem(message, file, line);
  try {
    return make();
  } catch (const std::bad_alloc&) {
    throw new ExceptMem(message, file, line);
  }
}

}  // namespace tarvo::triangle

#define TARVO_CHECKED_ALLOC(message, ...) \
  ::tarvo::triangle::CheckedAlloc((message), __FILE__, __LINE__, [&] { return __VA_ARGS__; })
