#include "platform/ProcessHeap.h"

#include <cstdlib>  // names the C library (__GLIBC__)
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tarvo::platform {

void ReturnLargeBlocksWhenFreed() {
#if defined(__GLIBC__)
  // A fixed threshold: by default it rises to the size of every large block
  // freed, and the blocks of the next phase then come from the heap, whose
  // freed middle stays resident.
  mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
#endif
}

}  // namespace tarvo::platform
