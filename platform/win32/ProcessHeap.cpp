#include "platform/ProcessHeap.h"

namespace tarvo::platform {

// The process heap of Windows hands a large block to the system by itself
// when it is freed.
void ReturnLargeBlocksWhenFreed() {}

}  // namespace tarvo::platform
