// The drawing-callback table: the boundary where the host's calls enter.
// Every entry finds its driver and job through the context, writes its
// trace line, and catches everything, so that no exception reaches the host.
#include <cstring>
#include <new>
#include <utility>

#include "conversion/Append.h"
#include "conversion/DrawingState.h"
#include "conversion/PathFill.h"
#include "conversion/PolygonOutput.h"
#include "conversion/Polyline.h"
#include "conversion/Text.h"
#include "driver/DeviceCaps.h"
#include "driver/PlotDriver.h"
#include "driver/PlotJob.h"

namespace tarvo {
namespace {

/// Runs an entry's body; anything thrown becomes the entry's failure result.
template <class Body>
auto Guarded(decltype(std::declval<Body>()()) failure, Body body) noexcept {
  // The failure value has the body's own return type, so both paths agree. Since the function is
  // noexcept, an exception that got past this block would end the process.
  try {
    return body();
  } catch (...) {
    return failure;
  }
}

template <class Body>
void GuardedVoid(Body body) noexcept {
  try {
    body();
  } catch (...) {
  }
}

/// A drawing entry: the body runs only with a job. The answer is 1, also for
/// input it drops, until the document has failed (a record lost, a limit
/// passed): from then on 0, with the reason as the last error, so that the
/// host learns which call failed instead of a failure reported as success.
template <class Body>
int32_t Drawing(PlotContext* context, Body body) noexcept {
  return Guarded(1, [&] {
    auto [driver, job] = Reach(context);
    if (driver == nullptr || job == nullptr) return 1;
    // The call's records are not all in the document: the job says so.
    try {
      // The handlers go from specific to general: DocumentFailed brings its own reason, an
      // allocation failure becomes kErrorNoMemory and anything else kErrorIo. None of them
      // rethrows, so control goes on to the recordsLost test below.
      body(*driver, *job);
    } catch (const conversion::DocumentFailed& failed) {
      LoseRecords(*job, failed.reason);
    } catch (const std::bad_alloc&) {
      LoseRecords(*job, platform::kErrorNoMemory);
    } catch (...) {
      LoseRecords(*job, platform::kErrorIo);
    }
    // The job's flag decides, not this call's outcome: a body that succeeds after an earlier loss
    // has still run, and the answer is still 0.
    if (!job->recordsLost) return 1;
    platform::SetLastError(job->failure);
    return 0;
  });
}

int32_t CreateJobEntry(PlotContext* context) {
  return Guarded(0, [&] { return CreateJob(context); });
}

void DestroyJobEntry(PlotContext* context) {
  GuardedVoid([&] { DestroyJob(context); });
}

void NoOpEntry(PlotContext*) {}

int32_t OutputStateEntry(PlotContext** where) {
  return Guarded(0, [&] { return OutputState(where); });
}

void WriteOutputEntry(PlotContext** where, int32_t ignored) {
  GuardedVoid([&] { WriteOutput(where, ignored); });
}

int32_t OpenOutputEntry(PlotContext* context) {
  return Guarded(0, [&] { return OpenOutput(context); });
}

int32_t DeviceCapsEntry(PlotContext* context, int32_t index) {
  return Guarded(0, [&] {
    auto [driver, job] = Reach(context);
    if (driver == nullptr) return 0;
    // The trace line is written before DeviceCapability refreshes the paper geometry, so it sees
    // the settings as they were before this query. A job is needed only for the trace; the answer
    // itself needs just the driver.
    if (job != nullptr && job->trace) job->trace->Caps(driver->settings, index);
    // A negative index is cast to unsigned there, so -1 becomes 4294967295, exceeds 175 and
    // answers 0.
    return DeviceCapability(*driver, index);
  });
}

int32_t StartDocumentEntry(PlotContext* context, const DocumentInfo* info, int32_t) {
  return Guarded(0, [&] {
    auto [driver, job] = Reach(context);
    if (driver != nullptr && job != nullptr && job->trace) {
      // A null info is traced as two null names and is still passed on to StartDocument.
      job->trace->Start(driver->settings, info != nullptr ? info->documentName : nullptr,
                        info != nullptr ? info->outputName : nullptr);
    }
    return StartDocument(context, info);
  });
}

int32_t EndDocumentEntry(PlotContext* context) {
  return Guarded(0, [&] {
    auto [driver, job] = Reach(context);
    if (driver != nullptr && job != nullptr && job->trace)
      job->trace->End(driver->settings);
    return EndDocument(context);
  });
}

// Touches neither context nor job, so it answers 1 even without a driver. Four slots of the table
// share it.
int32_t AcknowledgeEntry(PlotContext*) { return 1; }

int32_t PolylineEntry(PlotContext* context, const DevicePoint* points, int32_t count) {
  return Drawing(context, [&](PlotDriver& driver, PlotJob& job) {
    // The trace comes before the conversion, as in the other drawing entries, so a call whose
    // conversion throws still leaves its line.
    if (job.trace) job.trace->Polyline(driver.settings, points, count);
    conversion::DrawPolyline(driver, job, points, count);
  });
}

int32_t PolygonEntry(PlotContext* context, const DevicePoint* points, int32_t count) {
  return Drawing(context, [&](PlotDriver& driver, PlotJob& job) {
    if (job.trace) job.trace->Polygon(driver.settings, points, count);
    conversion::DrawPolygon(driver, job, points, count);
  });
}

int32_t CurveEntry(PlotContext* context, const DevicePoint* points, int32_t count) {
  return Drawing(context, [&](PlotDriver& driver, PlotJob& job) {
    if (job.trace) job.trace->Curve(driver.settings, points, count);
    conversion::DrawCurve(driver, job, points, count);
  });
}

int32_t BeginPathEntry(PlotContext* context) {
  return Drawing(context, [&](PlotDriver& driver, PlotJob& job) {
    if (job.trace) job.trace->BeginPath(driver.settings);
    conversion::BeginPath(job);
  });
}

int32_t EndPathEntry(PlotContext* context) {
  return Drawing(context, [&](PlotDriver& driver, PlotJob& job) {
    if (job.trace) job.trace->EndPath(driver.settings);
    conversion::EndPath(job);
  });
}

// Serves two slots, kFillPath and kFillPathAlt, so both fill identically.
int32_t FillPathEntry(PlotContext* context) {
  return Drawing(context, [&](PlotDriver& driver, PlotJob& job) {
    if (job.trace) job.trace->FillPath(driver.settings);
    conversion::FillPath(driver, job);
  });
}

int32_t FillModeEntry(PlotContext* context, int32_t mode) {
  return Drawing(context, [&](PlotDriver& driver, PlotJob& job) {
    if (job.trace) job.trace->FillMode(driver.settings, mode);
    conversion::SetFillMode(job, mode);
  });
}

int32_t SelectPenEntry(PlotContext* context, const void* pen) {
  return Drawing(context, [&](PlotDriver& driver, PlotJob& job) {
    // A null pen is dropped before anything changes: there is no trace line and hostContext keeps
    // its value. The answer is still 1 unless the job has already lost records.
    if (pen == nullptr) return;
    // DeviceMapping::Of finds the page height through hostContext, so the context of this call is
    // stored before the conversion runs.
    driver.hostContext = context;
    if (job.trace) job.trace->Pen(driver.settings, pen);
    conversion::SelectPen(driver, job, pen);
  });
}

int32_t SelectBrushEntry(PlotContext* context, const void* brush) {
  return Drawing(context, [&](PlotDriver& driver, PlotJob& job) {
    if (brush == nullptr) return;
    driver.hostContext = context;
    if (job.trace) job.trace->Brush(driver.settings, brush);
    conversion::SelectBrush(driver, job, brush);
  });
}

int32_t SelectionBracketEntry(PlotContext* context, int32_t open) {
  return Drawing(context, [&](PlotDriver& driver, PlotJob& job) {
    if (job.trace) job.trace->Bracket(driver.settings, open);
    conversion::SelectionBracket(driver, job, open);
  });
}

int32_t TextEntry(PlotContext* context, const void* font, int32_t x, int32_t y,
                  const char16_t* text, int32_t count) {
  return Drawing(context, [&](PlotDriver& driver, PlotJob& job) {
    if (font == nullptr) return;
    if (job.trace) job.trace->Text(driver.settings, font, x, y, text, count);
    conversion::DrawText(driver, job, font, x, y, text, count);
  });
}

int32_t ParentWindowEntry(PlotContext* context, WindowHandle window) {
  // Answers 1 in every case, even when something throws. SetParentWindow is called with or without
  // a job, because only the trace depends on one.
  return Guarded(1, [&] {
    auto [driver, job] = Reach(context);
    if (driver != nullptr && job != nullptr && job->trace) {
      job->trace->Parent(driver->settings, window);
    }
    SetParentWindow(context, window);
    return 1;
  });
}

void FillTable(DrawingCallbackTable& table) {
  // Clearing first leaves each slot that is not installed below as zero bytes rather than leftover
  // contents. The parameter is a reference, so sizeof gives the size of the whole struct.
  std::memset(&table, 0, sizeof table);
  InstallEntry<entry::kCreateJob>(table, &CreateJobEntry);
  InstallEntry<entry::kDestroyJob>(table, &DestroyJobEntry);
  InstallEntry<entry::kNoOp>(table, &NoOpEntry);
  InstallEntry<entry::kOutputState>(table, &OutputStateEntry);
  InstallEntry<entry::kWriteOutput>(table, &WriteOutputEntry);
  InstallEntry<entry::kOpenOutput>(table, &OpenOutputEntry);
  InstallEntry<entry::kDeviceCaps>(table, &DeviceCapsEntry);
  InstallEntry<entry::kStartDocument>(table, &StartDocumentEntry);
  InstallEntry<entry::kEndDocument>(table, &EndDocumentEntry);
  InstallEntry<entry::kAcknowledge21>(table, &AcknowledgeEntry);
  InstallEntry<entry::kAcknowledge22>(table, &AcknowledgeEntry);
  InstallEntry<entry::kPolyline>(table, &PolylineEntry);
  InstallEntry<entry::kPolygon>(table, &PolygonEntry);
  InstallEntry<entry::kCurve>(table, &CurveEntry);
  InstallEntry<entry::kBeginPath>(table, &BeginPathEntry);
  InstallEntry<entry::kEndPath>(table, &EndPathEntry);
  InstallEntry<entry::kFillPath>(table, &FillPathEntry);
  InstallEntry<entry::kFillPathAlt>(table, &FillPathEntry);
  InstallEntry<entry::kFillMode>(table, &FillModeEntry);
  InstallEntry<entry::kSelectPen>(table, &SelectPenEntry);
  InstallEntry<entry::kSelectBrush>(table, &SelectBrushEntry);
  InstallEntry<entry::kSelectionBracket>(table, &SelectionBracketEntry);
  InstallEntry<entry::kAcknowledge40>(table, &AcknowledgeEntry);
  InstallEntry<entry::kText>(table, &TextEntry);
  InstallEntry<entry::kAcknowledge48>(table, &AcknowledgeEntry);
  InstallEntry<entry::kParentWindow>(table, &ParentWindowEntry);
}

}  // namespace

int32_t PlotDriver::InstallCallbacks(PlotContext* context) {
  try {
    hostContext = context;
    FillTable(callbacks);
    // Without a context the table is still filled, but no job is created.
    if (context == nullptr) return 1;
    // The context points into this driver object, not at a copy, so the driver must stay alive and
    // in place while the host calls through the table.
    context->callbackTable = &callbacks;
    // Called last, once the table is complete and the context points to it. The result is not
    // used: the answer is 1 even if job creation fails.
    if (auto createJob = GetEntry<entry::kCreateJob>(callbacks)) createJob(context);
  } catch (...) {
  }
  return 1;
}

int32_t PlotDriver::RemoveCallbacks(PlotContext* context) {
  try {
    // The entry is looked up in the table itself, so this has to come before the clearing below.
    if (auto destroyJob = GetEntry<entry::kDestroyJob>(callbacks)) destroyJob(context);
  } catch (...) {
  }
  // Stands outside the try block, so the table is cleared even if the call above threw.
  std::memset(&callbacks, 0, sizeof callbacks);
  return 1;
}

}  // namespace tarvo
