#pragma once
// The append step: every record the conversion makes enters the job's
// document here, at the end of its kind's list and of the drawing order.
#include "driver/PlotJob.h"

namespace tarvo::conversion {

/// True when the job has a document to receive records (drawing calls outside
/// a document are dropped).
inline bool HasDocument(const PlotJob& job) { return job.document != nullptr; }

template <class Record>
void AppendRecord(PlotJob& job, const Record& record) {
  if (job.document != nullptr) job.document->Append(record);
}

}  // namespace tarvo::conversion
