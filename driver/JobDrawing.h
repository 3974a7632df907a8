#pragma once
// The part of a plot job that the drawing calls read and change: the document
// being built and what it may hold, the current attributes and colour, the
// selection bracket, the fill mode and the recorded path. The conversion is
// handed this and nothing else of the job (not its file, not the driver).
#include <cstdint>
#include <memory>
#include <string>

#include "driver/DrawingPath.h"
#include "host/DocumentLimits.h"
#include "jww/Document.h"
#include "jww/Records.h"
#include "platform/Files.h"

namespace tarvo {

struct JobDrawing {
  bool pathMode = false;
  bool bracketOpen = false;
  bool penSaved = false;
  bool brushSaved = false;
  int32_t fillMode = 1;
  std::unique_ptr<jww::JwwDocument> document;
  jww::EntityAttributes attributes;  // group 0, line type 1, pen colour 2, rest 0
  uint32_t currentColour = 0;
  DrawingPath path;

  // Beyond the data model. Set when part of the current document was lost
  // (no memory for the document or for a record): its end then fails like a
  // write error rather than writing a drawing with pieces missing; `failure`
  // is the system's code for why (what the host reads as the last error).
  bool recordsLost = false;
  platform::SystemError failure = 0;
  // What the document may hold and what it holds so far (see the append step).
  DocumentLimits limits;
  uint64_t entityCount = 0;
  uint64_t entityBytes = 0;
  std::u16string textScratch;  // reused by the text callback
};

/// Marks the document as failed for the given reason (the first one stands);
/// its end then writes nothing.
inline void LoseRecords(JobDrawing& job, platform::SystemError reason) {
  if (!job.recordsLost) job.failure = reason;
  job.recordsLost = true;
}

}  // namespace tarvo
