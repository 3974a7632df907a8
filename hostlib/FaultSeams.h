#pragma once
// The host library's fault seams (see host/FaultSeam.h): a test refuses
// chosen HT_Malloc calls, as a host whose heap runs out would, or stops a
// paper file write at a chosen point, to show that the driver copes with a
// null block and that the old paper list survives.
#include <cstddef>

#include "host/FaultSeam.h"
#include "host/HostLibrary.h"

namespace tarvo::hostlib {

/// Asked with the size before each HT_Malloc; a trip makes it return null
/// (without a trip HT_Malloc never does).
HDI_API FaultSeam<size_t>& HeapFaults();

/// Points in a paper file write at which its seam is asked.
enum class PaperWriteStage {
  /// Half of the new text is in the temporary file.
  kHalfway = 1,
  /// The temporary file is complete and flushed; the paper file is still the old one.
  kBeforeRename = 2,
};

/// Asked with the stage and the temporary file's path; a trip makes the write
/// fail there (the temporary file is removed, the write answers 0).
HDI_API FaultSeam<PaperWriteStage, const char*>& PaperWriteFaults();

}  // namespace tarvo::hostlib
