#include "driver/entries/JobSteps.h"

#include <new>

#include "driver/DeviceCaps.h"
#include "driver/PlotDriver.h"
#include "framework/File.h"
#include "jww/Writer.h"
#include "platform/Ui.h"

namespace tarvo {
namespace {

// The drawing goes straight into the output file: the file object is the
// writer's byte sink as it stands, buffered, keeping its first error.
static_assert(jww::ByteSink<framework::File>);

bool IsFilePort(const char* name) {
  static constexpr char kPort[] = "FILE:";
  for (int i = 0; i < 5; ++i) {
    char c = name[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != kPort[i]) return false;  // also stops at a shorter name's zero
  }
  return name[5] == '\0';
}

/// The table the driver calls its own entries through: the one the context
/// names, as the host may have wrapped entries; ours when it names none.
const DrawingCallbackTable& TableOf(const PlotContext* context, const PlotDriver& driver) {
  return context->callbackTable != nullptr ? *context->callbackTable : driver.callbacks;
}

}  // namespace

int32_t CreateJob(PlotContext* context) {
  if (context == nullptr) return 0;
  context->job = nullptr;  // a job that cannot be made leaves none, not a stale one
  auto job = std::make_unique<PlotJob>();
  job->trace = Trace::FromEnvironment();
  context->job = job.release();
  return 1;
}

void DestroyJob(PlotContext* context) {
  if (context == nullptr || context->job == nullptr) return;
  // The job owns its file and document: a job removed in the middle of a
  // document takes them along instead of leaking them.
  delete context->job;
  context->job = nullptr;
}

int32_t OutputState(PlotContext** where) {
  const PlotContext* context = where != nullptr ? *where : nullptr;
  if (context == nullptr || context->documentOpen == 0) return 0;
  return context->job != nullptr && context->job->outputFile != nullptr ? 1 : 0;
}

bool WriteJobOutput(PlotContext** where, platform::SystemError& error) {
  error = 0;
  PlotContext* context = where != nullptr ? *where : nullptr;
  if (context == nullptr || context->documentOpen == 0) return true;
  PlotJob* job = context->job;
  if (job == nullptr || job->outputFile == nullptr) return true;

  OutputFile& output = *job->outputFile;
  bool written = false;
  try {
    // A document that lost records fails like a write error: never a drawing
    // with pieces missing.
    if (job->recordsLost) {
      error = job->failure != 0 ? job->failure : platform::kErrorNoMemory;
    } else {
      framework::File& file = output.File();
      file.Seek(0);
      if (job->document != nullptr) {
        jww::WriteDocument(file, *job->document);
      } else {
        // A file without a document still becomes a valid, empty drawing.
        jww::WriteDocument(file, jww::JwwDocument());
      }
      written = output.Commit();
      if (!written) error = output.Error();
    }
  } catch (const std::bad_alloc&) {
    written = false;
    error = platform::kErrorNoMemory;
  } catch (...) {
    written = false;
    error = platform::kErrorIo;
  }
  // The write stopped half way, or failed: the temporary file goes, the
  // target stays as it was.
  if (!written) output.Abandon();
  job->outputFile.reset();
  return written;
}

void WriteOutput(PlotContext** where, int32_t) {
  platform::SystemError error;
  WriteJobOutput(where, error);
}

int32_t OpenOutput(PlotContext* context) {
  PlotJob* job = Reach(context).job;
  if (job == nullptr) return 0;
  if (context->documentOpen == 0) {
    // A document started before and never ended is given up here.
    job->outputFile.reset();
    auto output = std::make_unique<OutputFile>();
    if (!output->Open(job->outputPath)) {
      platform::SetLastError(output->Error());
      return 0;
    }
    job->outputFile = std::move(output);
  }
  return job->outputFile != nullptr ? 1 : 0;
}

std::string ProposedFileName(const char* documentName) {
  if (documentName == nullptr || *documentName == '\0') return "Drawing1.jww";
  std::string name(documentName);
  const size_t slash = name.rfind('\\');
  if (slash != std::string::npos) name.erase(0, slash + 1);
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.erase(dot);
  return name + ".jww";
}

int32_t StartDocument(PlotContext* context, const DocumentInfo* info) {
  auto [driver, job] = Reach(context);
  if (driver == nullptr || job == nullptr) return 0;

  job->document.reset();
  job->recordsLost = false;
  job->failure = 0;
  job->limits = DocumentLimitsFromEnvironment();
  job->entityCount = 0;
  job->entityBytes = 0;
  try {
    job->document = std::make_unique<jww::JwwDocument>();
  } catch (const std::bad_alloc&) {
    // Without memory for a drawing the document still starts; its end then
    // fails instead of writing an empty drawing.
    LoseRecords(*job, platform::kErrorNoMemory);
  }
  job->pageHeight = DeviceCapability(*driver, kCapPhysicalHeight);

  const char* documentName = info != nullptr ? info->documentName : nullptr;
  const char* outputName = info != nullptr ? info->outputName : nullptr;
  if (outputName == nullptr || *outputName == '\0') {
    job->outputPath = context->outputName != nullptr ? context->outputName : "";
  } else {
    job->outputPath = outputName;
    if (IsFilePort(outputName)) {
      platform::SaveFileRequest request;
      request.owner = job->parentWindow != nullptr ? job->parentWindow : platform::DesktopWindow();
      request.defaultExtension = "*.jww";
      request.proposedName = ProposedFileName(documentName);
      request.filter = "*.jww|*.jww||";
      request.flags = platform::kSaveHideReadOnly;
      std::string chosen;
      if (!platform::AskSaveFileName(request, chosen)) return 0;
      job->outputPath = chosen;
    }
  }

  const DrawingCallbackTable& table = TableOf(context, *driver);
  if (auto noOp = GetEntry<entry::kNoOp>(table)) noOp(context);
  auto openOutput = GetEntry<entry::kOpenOutput>(table);
  if (openOutput == nullptr) openOutput = &OpenOutput;
  if (openOutput(context) == 0) return 0;
  context->documentOpen = 1;
  if (auto outputState = GetEntry<entry::kOutputState>(table)) outputState(&driver->hostContext);
  return 1;
}

int32_t EndDocument(PlotContext* context) {
  auto [driver, job] = Reach(context);
  platform::SystemError error = 0;
  bool written = driver == nullptr || WriteJobOutput(&driver->hostContext, error);
  if (job != nullptr) {
    job->document.reset();
    // Drawing calls between documents are dropped, not failed.
    job->recordsLost = false;
    job->failure = 0;
    // A file left from a document whose flag the host cleared is given up.
    if (context->documentOpen == 0) job->outputFile.reset();
  }
  // Last, so that nothing after it changes what the host reads.
  if (!written) platform::SetLastError(error);
  return written ? 1 : 0;
}

int32_t SetParentWindow(PlotContext* context, WindowHandle window) {
  PlotJob* job = Reach(context).job;
  if (job == nullptr) return 0;
  job->parentWindow = window;
  return 1;
}

}  // namespace tarvo
