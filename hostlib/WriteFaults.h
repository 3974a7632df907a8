#pragma once
// Test seam of the host library: lets a test stop or fail a paper file write
// at a chosen point, to show that the old list survives. Nothing in the
// library calls it; without a hook every write runs straight through.
#include "host/HostLibrary.h"

extern "C" {

/// Points in a paper file write at which the hook is called.
enum TarvoPaperWriteStage {
  /// Half of the new text is in the temporary file.
  kTarvoPaperWriteHalfway = 1,
  /// The temporary file is complete and flushed; the paper file is still the old one.
  kTarvoPaperWriteBeforeRename = 2,
};

/// Called with the stage and the temporary file's path; a zero result makes
/// the write fail there (the temporary file is removed, the write answers 0).
typedef int (*TarvoPaperWriteHook)(int stage, const char* temporaryPath);

/// Installs the hook for every later write of this process; null removes it.
HDI_API void TarvoSetPaperWriteHook(TarvoPaperWriteHook hook);

}  // extern "C"
