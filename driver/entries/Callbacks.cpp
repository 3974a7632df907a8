// The drawing-callback table: the boundary where the host's calls enter.
// Every entry finds its driver and job through the context, writes its trace
// line and runs through the boundary guard, so that no exception reaches the
// host. The drawing entries hand the conversion what it reads: the call's
// device mapping, the job's drawing and the bracket's copies.
#include <cstring>
#include <new>

#include "conversion/Append.h"
#include "conversion/DrawingState.h"
#include "conversion/PathFill.h"
#include "conversion/PolygonOutput.h"
#include "conversion/Polyline.h"
#include "conversion/Text.h"
#include "driver/Coordinates.h"
#include "driver/DeviceCaps.h"
#include "driver/Guarded.h"
#include "driver/PlotDriver.h"
#include "driver/PlotJob.h"
#include "driver/entries/JobSteps.h"
#include "driver/entries/ModuleDriver.h"

namespace tarvo {
namespace {

/// A drawing entry: the body runs only with a job, and receives the device
/// mapping of this call (built here, once, by the one route that reaches the
/// job's page height). The answer is 1, also for input it drops, until the
/// document has failed (a record lost, a limit passed): from then on 0, with
/// the reason as the last error, so that the host learns which call failed
/// instead of a failure reported as success.
template <class Body>
int32_t Drawing(PlotContext* context, Body body) noexcept {
  return Guarded(1, [&] {
    auto [driver, job] = Reach(context);
    if (driver == nullptr || job == nullptr) return 1;
    // The call's records are not all in the document: the job says so.
    try {
      const DeviceMapping map = DeviceMapping::Of(*driver);
      body(*driver, *job, map);
    } catch (const conversion::DocumentFailed& failed) {
      LoseRecords(*job, failed.reason);
    } catch (const std::bad_alloc&) {
      LoseRecords(*job, platform::kErrorNoMemory);
    } catch (...) {
      LoseRecords(*job, platform::kErrorIo);
    }
    if (!job->recordsLost) return 1;
    platform::SetLastError(job->failure);
    return 0;
  });
}

/// Where the selection bracket keeps its copies: the driver's, so that they
/// outlive the job.
conversion::BracketCopies SavedSelections(PlotDriver& driver) {
  return {driver.savedPen, driver.savedBrush};
}

int32_t CreateJobEntry(PlotContext* context) noexcept {
  return Guarded(0, [&] { return CreateJob(context); });
}

void DestroyJobEntry(PlotContext* context) noexcept {
  Guarded([&] { DestroyJob(context); });
}

void NoOpEntry(PlotContext*) noexcept {
  Guarded([] {});
}

int32_t OutputStateEntry(PlotContext** where) noexcept {
  return Guarded(0, [&] { return OutputState(where); });
}

void WriteOutputEntry(PlotContext** where, int32_t ignored) noexcept {
  Guarded([&] { WriteOutput(where, ignored); });
}

int32_t OpenOutputEntry(PlotContext* context) noexcept {
  return Guarded(0, [&] { return OpenOutput(context); });
}

int32_t DeviceCapsEntry(PlotContext* context, int32_t index) noexcept {
  return Guarded(0, [&] {
    auto [driver, job] = Reach(context);
    if (driver == nullptr) return 0;
    if (job != nullptr && job->trace) job->trace->Caps(driver->settings, index);
    return DeviceCapability(*driver, index);
  });
}

int32_t StartDocumentEntry(PlotContext* context, const DocumentInfo* info, int32_t) noexcept {
  return Guarded(0, [&] {
    auto [driver, job] = Reach(context);
    if (driver != nullptr && job != nullptr && job->trace) {
      job->trace->Start(driver->settings, info != nullptr ? info->documentName : nullptr,
                        info != nullptr ? info->outputName : nullptr);
    }
    return StartDocument(context, info);
  });
}

int32_t EndDocumentEntry(PlotContext* context) noexcept {
  return Guarded(0, [&] {
    auto [driver, job] = Reach(context);
    if (driver != nullptr && job != nullptr && job->trace)
      job->trace->End(driver->settings);
    return EndDocument(context);
  });
}

int32_t AcknowledgeEntry(PlotContext*) noexcept {
  return Guarded(1, [] { return 1; });
}

int32_t PolylineEntry(PlotContext* context, const DevicePoint* points, int32_t count) noexcept {
  return Drawing(context, [&](PlotDriver& driver, PlotJob& job, const DeviceMapping& map) {
    if (job.trace) job.trace->Polyline(driver.settings, points, count);
    conversion::DrawPolyline(map, job, points, count);
  });
}

int32_t PolygonEntry(PlotContext* context, const DevicePoint* points, int32_t count) noexcept {
  return Drawing(context, [&](PlotDriver& driver, PlotJob& job, const DeviceMapping& map) {
    if (job.trace) job.trace->Polygon(driver.settings, points, count);
    conversion::DrawPolygon(map, job, points, count);
  });
}

int32_t CurveEntry(PlotContext* context, const DevicePoint* points, int32_t count) noexcept {
  return Drawing(context, [&](PlotDriver& driver, PlotJob& job, const DeviceMapping&) {
    if (job.trace) job.trace->Curve(driver.settings, points, count);
    conversion::DrawCurve(job, points, count);
  });
}

int32_t BeginPathEntry(PlotContext* context) noexcept {
  return Drawing(context, [&](PlotDriver& driver, PlotJob& job, const DeviceMapping&) {
    if (job.trace) job.trace->BeginPath(driver.settings);
    conversion::BeginPath(job);
  });
}

int32_t EndPathEntry(PlotContext* context) noexcept {
  return Drawing(context, [&](PlotDriver& driver, PlotJob& job, const DeviceMapping&) {
    if (job.trace) job.trace->EndPath(driver.settings);
    conversion::EndPath(job);
  });
}

int32_t FillPathEntry(PlotContext* context) noexcept {
  return Drawing(context, [&](PlotDriver& driver, PlotJob& job, const DeviceMapping& map) {
    if (job.trace) job.trace->FillPath(driver.settings);
    conversion::FillPath(map, job);
  });
}

int32_t FillModeEntry(PlotContext* context, int32_t mode) noexcept {
  return Drawing(context, [&](PlotDriver& driver, PlotJob& job, const DeviceMapping&) {
    if (job.trace) job.trace->FillMode(driver.settings, mode);
    conversion::SetFillMode(job, mode);
  });
}

int32_t SelectPenEntry(PlotContext* context, const void* pen) noexcept {
  return Drawing(context, [&](PlotDriver& driver, PlotJob& job, const DeviceMapping& map) {
    if (pen == nullptr) return;
    driver.hostContext = context;
    if (job.trace) job.trace->Pen(driver.settings, pen);
    conversion::SelectPen(map, job, SavedSelections(driver), pen);
  });
}

int32_t SelectBrushEntry(PlotContext* context, const void* brush) noexcept {
  return Drawing(context, [&](PlotDriver& driver, PlotJob& job, const DeviceMapping&) {
    if (brush == nullptr) return;
    driver.hostContext = context;
    if (job.trace) job.trace->Brush(driver.settings, brush);
    conversion::SelectBrush(job, SavedSelections(driver), brush);
  });
}

int32_t SelectionBracketEntry(PlotContext* context, int32_t open) noexcept {
  return Drawing(context, [&](PlotDriver& driver, PlotJob& job, const DeviceMapping& map) {
    if (job.trace) job.trace->Bracket(driver.settings, open);
    conversion::SelectionBracket(map, job, SavedSelections(driver), open);
  });
}

int32_t TextEntry(PlotContext* context, const void* font, int32_t x, int32_t y,
                  const char16_t* text, int32_t count) noexcept {
  return Drawing(context, [&](PlotDriver& driver, PlotJob& job, const DeviceMapping& map) {
    if (font == nullptr) return;
    if (job.trace) job.trace->Text(driver.settings, font, x, y, text, count);
    conversion::DrawText(map, job, font, x, y, text, count);
  });
}

int32_t ParentWindowEntry(PlotContext* context, WindowHandle window) noexcept {
  return Guarded(1, [&] {
    auto [driver, job] = Reach(context);
    if (driver != nullptr && job != nullptr && job->trace) {
      job->trace->Parent(driver->settings, window);
    }
    SetParentWindow(context, window);
    return 1;
  });
}

/// Installs an entry; only a noexcept function is taken, so that an entry
/// left outside the guard does not compile.
template <int N, class Result, class... Args>
void Install(DrawingCallbackTable& table, Result (*function)(Args...) noexcept) {
  InstallEntry<N>(table, function);
}

void FillTable(DrawingCallbackTable& table) {
  std::memset(&table, 0, sizeof table);
  Install<entry::kCreateJob>(table, &CreateJobEntry);
  Install<entry::kDestroyJob>(table, &DestroyJobEntry);
  Install<entry::kNoOp>(table, &NoOpEntry);
  Install<entry::kOutputState>(table, &OutputStateEntry);
  Install<entry::kWriteOutput>(table, &WriteOutputEntry);
  Install<entry::kOpenOutput>(table, &OpenOutputEntry);
  Install<entry::kDeviceCaps>(table, &DeviceCapsEntry);
  Install<entry::kStartDocument>(table, &StartDocumentEntry);
  Install<entry::kEndDocument>(table, &EndDocumentEntry);
  Install<entry::kAcknowledge21>(table, &AcknowledgeEntry);
  Install<entry::kAcknowledge22>(table, &AcknowledgeEntry);
  Install<entry::kPolyline>(table, &PolylineEntry);
  Install<entry::kPolygon>(table, &PolygonEntry);
  Install<entry::kCurve>(table, &CurveEntry);
  Install<entry::kBeginPath>(table, &BeginPathEntry);
  Install<entry::kEndPath>(table, &EndPathEntry);
  Install<entry::kFillPath>(table, &FillPathEntry);
  Install<entry::kFillPathAlt>(table, &FillPathEntry);
  Install<entry::kFillMode>(table, &FillModeEntry);
  Install<entry::kSelectPen>(table, &SelectPenEntry);
  Install<entry::kSelectBrush>(table, &SelectBrushEntry);
  Install<entry::kSelectionBracket>(table, &SelectionBracketEntry);
  Install<entry::kAcknowledge40>(table, &AcknowledgeEntry);
  Install<entry::kText>(table, &TextEntry);
  Install<entry::kAcknowledge48>(table, &AcknowledgeEntry);
  Install<entry::kParentWindow>(table, &ParentWindowEntry);
}

}  // namespace

int32_t ModuleDriver::InstallCallbacks(PlotContext* context) noexcept {
  return Guarded(1, [&] {
    hostContext = context;
    FillTable(callbacks);
    if (context == nullptr) return 1;
    context->callbackTable = &callbacks;
    if (auto createJob = GetEntry<entry::kCreateJob>(callbacks)) createJob(context);
    return 1;
  });
}

int32_t ModuleDriver::RemoveCallbacks(PlotContext* context) noexcept {
  return Guarded(1, [&] {
    // The entry is guarded itself: the table is cleared whatever it met.
    if (auto destroyJob = GetEntry<entry::kDestroyJob>(callbacks)) destroyJob(context);
    std::memset(&callbacks, 0, sizeof callbacks);
    return 1;
  });
}

}  // namespace tarvo
