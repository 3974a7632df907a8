#pragma once
// The append step: every record the conversion makes enters the job's
// document here, at the end of its kind's list and of the drawing order. It
// also keeps the document within its limits: the record that would pass one
// is not added and the call stops there (DocumentFailed unwinds it), so a
// fill that would make millions of solids stops as soon as it passes.
#include <algorithm>
#include <cstdint>

#include "driver/JobDrawing.h"
#include "host/DocumentLimits.h"
#include "jww/Records.h"

namespace tarvo::conversion {

/// Thrown by the append step when the document cannot take the record; the
/// callback boundary marks the document as failed with `reason`.
struct DocumentFailed {
  platform::SystemError reason;
};

/// True when the job has a document to receive records (drawing calls outside
/// a document are dropped, and so is the work for a document that failed).
inline bool HasDocument(const JobDrawing& job) {
  return job.document != nullptr && !job.recordsLost;
}

/// The attributes of every solid: the current ones with pen colour 10, so
/// that the file carries the solid's own colour (the current colour) rather
/// than the nearest palette colour of the pen.
inline jww::EntityAttributes SolidAttributes(const JobDrawing& job) {
  jww::EntityAttributes attributes = job.attributes;
  attributes.penColour = jww::kSolidOwnColour;
  return attributes;
}

/// The memory a record takes in the document, with its place in the order.
template <class Record>
uint64_t RecordBytes(const Record&) {
  return sizeof(Record) + sizeof(jww::DrawOrderEntry);
}
inline uint64_t RecordBytes(const jww::CDataMoji& text) {
  return sizeof(text) + sizeof(jww::DrawOrderEntry) + text.fontName.size() + text.text.size();
}

template <class Record>
void AppendRecord(JobDrawing& job, const Record& record) {
  if (job.document == nullptr) return;
  if (job.recordsLost) throw DocumentFailed{job.failure};
  const uint64_t bytes = RecordBytes(record);
  if (job.entityCount >= job.limits.entities) throw DocumentFailed{kEntityLimitError};
  if (bytes > job.limits.bytes - job.entityBytes) throw DocumentFailed{kEntityMemoryLimitError};
  job.document->Append(record);
  ++job.entityCount;
  job.entityBytes += bytes;
}

/// Room in the document for `count` records of a fixed-size kind that the
/// call appends next, as far as the limits let them in: the appends then
/// neither copy the list while it grows nor leave it up to twice as large as
/// needed. Past a limit the append step still stops the call.
template <class Record>
void ReserveRecords(JobDrawing& job, uint64_t count) {
  if (job.document == nullptr || job.recordsLost) return;
  const uint64_t bytes = sizeof(Record) + sizeof(jww::DrawOrderEntry);
  const uint64_t byCount =
      job.limits.entities > job.entityCount ? job.limits.entities - job.entityCount : 0;
  const uint64_t byBytes = (job.limits.bytes - job.entityBytes) / bytes;
  const uint64_t room = std::min({count, byCount, byBytes});
  if (room > 0) job.document->Reserve<Record>(static_cast<size_t>(room));
}

}  // namespace tarvo::conversion
