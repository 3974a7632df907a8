#pragma once
// The append step: every record the conversion makes enters the job's
// document here, at the end of its kind's list and of the drawing order.
#include "driver/PlotJob.h"

namespace tarvo::conversion {

/// True when the job has a document to receive records (drawing calls outside
/// a document are dropped).
inline bool HasDocument(const PlotJob& job) { return job.document != nullptr; }

/// The attributes of every solid: the current ones with pen colour 10, so
/// that the file carries the solid's own colour (the current colour) rather
/// than the nearest palette colour of the pen.
inline jww::EntityAttributes SolidAttributes(const PlotJob& job) {
  jww::EntityAttributes attributes = job.attributes;
  attributes.penColour = jww::kSolidOwnColour;
  return attributes;
}

template <class Record>
void AppendRecord(PlotJob& job, const Record& record) {
  if (job.document != nullptr) job.document->Append(record);
}

}  // namespace tarvo::conversion
