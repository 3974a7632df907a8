#pragma once
// For hosts that edit the paper list themselves: holds the list's lock
// across a read, a change and a write, so that no other process writes in
// between (the library's own calls take the same lock for each call).
#include "host/HostLibrary.h"

extern "C" {

/// Waits until no other process holds the list; nonzero when held. Calls
/// nest: each needs its own unlock.
HDI_API int TarvoLockPaperFile(const char* paperFilePath);
HDI_API void TarvoUnlockPaperFile(const char* paperFilePath);

}  // extern "C"
