#pragma once
// The state of one installation of the callback table: the output file, the
// page, the trace and the drawing being built (JobDrawing). The steps that
// run a job are the callback table's, above this library.
#include <cstdint>
#include <memory>
#include <string>

#include "driver/JobDrawing.h"
#include "driver/OutputFile.h"
#include "driver/Trace.h"
#include "host/PlotContext.h"
#include "host/Types.h"

namespace tarvo {

class PlotDriver;

struct PlotJob : JobDrawing {
  std::unique_ptr<OutputFile> outputFile;
  std::string outputPath;
  double pageHeight = 0.0;  // device units; set at start-document
  WindowHandle parentWindow = nullptr;
  // The trace of the calls when TARVO_TRACE asks for one.
  std::unique_ptr<Trace> trace;
};

/// The driver and the job a context leads to; either may be null.
struct JobAccess {
  PlotDriver* driver;
  PlotJob* job;
};
JobAccess Reach(PlotContext* context);

}  // namespace tarvo
