#pragma once
// The plot job's own steps, run by its entries of the callback table: making
// and removing the job, opening, writing and placing its output, start- and
// end-document, the parent window. The drawing entries hand their calls to
// the conversion instead.
#include <cstdint>
#include <string>

#include "driver/PlotJob.h"
#include "host/PlotContext.h"
#include "host/Types.h"
#include "platform/Files.h"

namespace tarvo {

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

/// The name the save dialog proposes for a document name: the last part
/// after a backslash without its extension ("Drawing1" when there is no
/// name), followed by ".jww".
std::string ProposedFileName(const char* documentName);

}  // namespace tarvo
