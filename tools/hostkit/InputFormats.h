#pragma once
// The kinds of input that `tarvo plot` plays, chosen by file extension. A
// format registers itself with a static InputFormatRegistration; put that
// object in an OBJECT library listed in TARVO_PROGRAM_LIBRARIES (objects of a
// static library that nothing references are left out by the linker).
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

const std::vector<InputFormat>& InputFormats();
/// The format for the file's extension (compared without regard to case).
const InputFormat* FindInputFormat(const std::string& path);
/// "a, b and c": the extensions of every registered format, for messages.
std::string KnownExtensions();

struct InputFormatRegistration {
  explicit InputFormatRegistration(InputFormat format);
};

}  // namespace tarvo::hostkit
