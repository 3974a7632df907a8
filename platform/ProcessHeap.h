#pragma once
// How a program's heap behaves, for programs that handle very large drawings.
#include "platform/Export.h"

namespace tarvo::platform {

/// Large blocks (a mebibyte and more) go back to the system as soon as they
/// are freed, so that the memory one phase freed does not stay counted while
/// the next phase runs. Called once, early, by a program (never by the
/// driver, which lives in its host's heap).
TARVO_PLATFORM_API void ReturnLargeBlocksWhenFreed();

}  // namespace tarvo::platform
