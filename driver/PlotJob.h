#pragma once
// The state of one installation of the callback table: the output file, the
// drawing being built and what the drawing calls leave behind.
#include <cstdint>
#include <memory>
#include <string>

#include "conversion/DrawingPath.h"
#include "driver/OutputFile.h"
#include "driver/Trace.h"
#include "host/DocumentLimits.h"
#include "host/PlotContext.h"
#include "host/Types.h"
#include "jww/Document.h"
#include "jww/Records.h"

namespace tarvo {

class PlotDriver;

struct PlotJob {
  std::unique_ptr<OutputFile> outputFile;
  std::string outputPath;
  bool pathMode = false;
  bool bracketOpen = false;
  bool penSaved = false;
  bool brushSaved = false;
  int32_t fillMode = 1;
  double pageHeight = 0.0;  // device units; set at start-document
  WindowHandle parentWindow = nullptr;
  std::unique_ptr<jww::JwwDocument> document;
  jww::EntityAttributes attributes;  // group 0, line type 1, pen colour 2, rest 0
  uint32_t currentColour = 0;
  conversion::DrawingPath path;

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
  // The trace of the calls when TARVO_TRACE asks for one.
  std::unique_ptr<Trace> trace;
  std::u16string textScratch;  // reused by the text callback
};

/// The driver and the job a context leads to; either may be null.
struct JobAccess {
  PlotDriver* driver;
  PlotJob* job;
};
JobAccess Reach(PlotContext* context);

// The job's own entries of the table (the drawing entries are conversion's).
int32_t CreateJob(PlotContext* context);
void DestroyJob(PlotContext* context);
int32_t OutputState(PlotContext** where);
void WriteOutput(PlotContext** where, int32_t ignored);
int32_t OpenOutput(PlotContext* context);
int32_t StartDocument(PlotContext* context, const DocumentInfo* info);
int32_t EndDocument(PlotContext* context);
int32_t SetParentWindow(PlotContext* context, WindowHandle window);

/// Writes the document of the context's job into its output file and puts it
/// in place. False when a write, the flush or the rename failed (the reason
/// in `error`); the old file at the target is then untouched. True also when
/// there was nothing to write.
bool WriteJobOutput(PlotContext** where, platform::SystemError& error);

/// Marks the job's document as failed for the given reason; its end then
/// writes nothing.
void LoseRecords(PlotJob& job, platform::SystemError reason);

/// The name the save dialog proposes for a document name: the last part
/// after a backslash without its extension ("Drawing1" when there is no
/// name), followed by ".jww".
std::string ProposedFileName(const char* documentName);

}  // namespace tarvo
