/*
 * Appends each traced host call to a file as plot-script text. Every call method goes through
 * Writer, which puts a settings line first when one is due, and then hands its arguments to the
 * script writer. That writer sends its output back through a callback into the open file. The
 * trace owns the file from opening to destruction.
 */
#include "driver/Trace.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "driver/CodePageDecoding.h"
#include "host/HostRecords.h"

namespace tarvo {

std::unique_ptr<Trace> Trace::FromEnvironment() {
  const char* path = std::getenv("TARVO_TRACE");
  if (path == nullptr || *path == '\0') return nullptr;
  auto trace = Open(path);
  if (trace == nullptr) {
    // The reason is still the one fopen left in errno; a library call added between the failed
    // open and this line could overwrite it.
    std::fprintf(stderr, "Tarvo: cannot open the trace file %s: %s\n", path, std::strerror(errno));
  }
  return trace;
}

std::unique_ptr<Trace> Trace::Open(const std::string& path) {
  // Append mode keeps earlier traces, so several jobs using the same path follow one another in
  // one file.
  std::FILE* file = std::fopen(path.c_str(), "ab");
  if (file == nullptr) return nullptr;
  // The constructor is private, so std::make_unique could not reach it.
  return std::unique_ptr<Trace>(new Trace(file));
}

// Faces, and names that are not UTF-8, are bytes of the ANSI code page (a
// Windows host's): the trace shows their characters.
Trace::Trace(std::FILE* file)
    : file_(file),
      writer_(
          [file](std::string_view line) {
            // The flush after every write hands the text to the system at once, so it does not
            // wait in the process's buffer.
            std::fwrite(line.data(), 1, line.size(), file);
            std::fflush(file);
          },
          AnsiToUnits) {}

// Runs before writer_ is destroyed, so the file is already closed by then and the writer must have
// nothing left to send.
Trace::~Trace() { std::fclose(file_); }

// Call methods must fetch the writer here rather than use writer_ directly, or a changed setting
// would go unrecorded. If orientation goes from 1 to 2 between two polylines, the second is
// preceded by a new settings line; with nothing changed, no line is added.
plotscript::ScriptWriter& Trace::Writer(const DriverSettings& settings) {
  const int32_t paper = settings.head.dmPaperSize;
  const int32_t orientation = settings.head.dmOrientation;
  const int32_t resolution = settings.resolution;
  // The flag forces the first line even when all three values are 0, which is also what the
  // remembered ones start as.
  if (!settingsWritten_ || paper != paper_ || orientation != orientation_ ||
      resolution != resolution_) {
    settingsWritten_ = true;
    paper_ = paper;
    orientation_ = orientation;
    resolution_ = resolution;
    std::string unused;
    writer_.ApplySettings(SettingsChange{paper, orientation, resolution}, unused);
  }
  return writer_;
}

void Trace::Parent(const DriverSettings& settings, WindowHandle window) {
  Writer(settings).ParentWindow(window);
}

void Trace::Caps(const DriverSettings& settings, int32_t index) {
  Writer(settings).DeviceCaps(index);
}

void Trace::Start(const DriverSettings& settings, const char* documentName,
                  const char* outputName) {
  // A null name is written as an empty one, so the trace does not tell the two apart.
  Writer(settings).StartDocument(documentName != nullptr ? documentName : "",
                                 outputName != nullptr ? outputName : "");
}

void Trace::End(const DriverSettings& settings) { Writer(settings).EndDocument(); }

void Trace::FillMode(const DriverSettings& settings, int32_t mode) {
  Writer(settings).FillMode(mode);
}

// The driver opens a bracket on any nonzero value.
void Trace::Bracket(const DriverSettings& settings, int32_t open) {
  Writer(settings).SelectionBracket(open != 0 ? 1 : 0);
}

void Trace::Pen(const DriverSettings& settings, const void* pen) {
  // The select entries drop a null pen or brush before tracing, so a record is present here.
  Writer(settings).SelectPen(PenDescription::Of(pen));
}

void Trace::Brush(const DriverSettings& settings, const void* brush) {
  Writer(settings).SelectBrush(BrushDescription::Of(brush));
}

void Trace::Polyline(const DriverSettings& settings, const DevicePoint* points, int32_t count) {
  Writer(settings).Polyline(points, count);
}

void Trace::Polygon(const DriverSettings& settings, const DevicePoint* points, int32_t count) {
  Writer(settings).Polygon(points, count);
}

void Trace::Curve(const DriverSettings& settings, const DevicePoint* points, int32_t count) {
  Writer(settings).Curve(points, count);
}

void Trace::BeginPath(const DriverSettings& settings) { Writer(settings).BeginPath(); }
void Trace::EndPath(const DriverSettings& settings) { Writer(settings).EndPath(); }
void Trace::FillPath(const DriverSettings& settings) { Writer(settings).FillPath(); }

void Trace::Text(const DriverSettings& settings, const void* font, int32_t x, int32_t y,
                 const char16_t* text, int32_t count) {
  // The count decides the length, not a terminator: 5 units with a zero in the middle are all
  // kept. Null text or a count of 0 or less still gives a line, with empty text.
  const std::u16string units =
      text != nullptr && count > 0 ? std::u16string(text, static_cast<size_t>(count))
                                   : std::u16string();
  Writer(settings).Text(FontDescription::Of(font), x, y, units);
}

}  // namespace tarvo
