#pragma once
// The kinds of input that `tarvo plot` plays, chosen by file extension: what
// a format implements (an InputReader) and the row that describes it. The
// program's table of formats lives with the program (tools/tarvo).
#include <memory>
#include <string>
#include <vector>

#include "host/PaperSize.h"
#include "host/PlotCalls.h"

namespace tarvo::hostkit {

/// Where the host program puts what it plots; a reader may need it to name
/// the document.
struct PlayEnvironment {
  std::string inputPath;
  std::string outputPath;         // the context's output name
  std::vector<PaperSize> papers;  // the driver's paper list, to check settings
  bool fit = false;               // scale a picture with a size of its own into the page
  std::string pages;              // pages of a document to plot ("2,4-6"); empty: all
  bool verbose = false;           // a reader may report what it leaves out, on stderr
};

class InputReader {
 public:
  virtual ~InputReader() = default;
  /// Reads and checks the whole input before anything is plotted, so that a
  /// broken input leaves no output behind. False and a one-line error
  /// ("FILE:LINE: message" or "FILE: message").
  virtual bool Load(const std::string& path, const PlayEnvironment& environment,
                    std::string& error) = 0;
  /// Plays the loaded input. False and an error stop the input.
  virtual bool Play(PlotCalls& calls, const PlayEnvironment& environment, std::string& error) = 0;
};

struct InputFormat {
  const char* name;                     // e.g. "plot script"
  std::vector<std::string> extensions;  // lower case, with the dot: ".plot"
  std::unique_ptr<InputReader> (*create)();
  /// True when one input may give several drawings, one per page, named
  /// STEM-N.jww beside the output name (see PageOutputName).
  bool drawingPerPage;
};

/// The format of the table for the file's extension (compared without
/// regard to case); null when none has it.
const InputFormat* FindInputFormat(const std::vector<InputFormat>& formats,
                                   const std::string& path);
/// "a, b and c": the extensions of every format of the table, for messages.
std::string KnownExtensions(const std::vector<InputFormat>& formats);

}  // namespace tarvo::hostkit
