#pragma once
// The trace of the calls a job receives, written in plot-script syntax so
// that `tarvo plot` can replay a real host's drawing here. Enabled by
// TARVO_TRACE=PATH; lines are appended and flushed one by one, so a trace
// survives a host that stops in the middle of a document.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "driver/DriverSettings.h"
#include "host/Types.h"
#include "plotscript/ScriptWriter.h"

namespace tarvo {

class Trace {
 public:
  /// A trace into $TARVO_TRACE, or null when it is unset, empty or cannot be
  /// opened (then one line on standard error says so).
  static std::unique_ptr<Trace> FromEnvironment();
  /// A trace appended to the file; null when it cannot be opened.
  static std::unique_ptr<Trace> Open(const std::string& path);

  Trace(const Trace&) = delete;
  Trace& operator=(const Trace&) = delete;
  ~Trace();

  // One line per call, as the plot-script writer writes the host's call.
  // Each first writes a `settings` line when the settings that change the
  // drawing (paper, orientation, resolution) differ from the ones last
  // written, so a replay runs with the same page and scale.
  void Parent(const DriverSettings& settings, WindowHandle window);
  void Caps(const DriverSettings& settings, int32_t index);
  void Start(const DriverSettings& settings, const char* documentName, const char* outputName);
  void End(const DriverSettings& settings);
  void FillMode(const DriverSettings& settings, int32_t mode);
  void Bracket(const DriverSettings& settings, int32_t open);
  void Pen(const DriverSettings& settings, const void* pen);
  void Brush(const DriverSettings& settings, const void* brush);
  void Polyline(const DriverSettings& settings, const DevicePoint* points, int32_t count);
  void Polygon(const DriverSettings& settings, const DevicePoint* points, int32_t count);
  void Curve(const DriverSettings& settings, const DevicePoint* points, int32_t count);
  void BeginPath(const DriverSettings& settings);
  void EndPath(const DriverSettings& settings);
  void FillPath(const DriverSettings& settings);
  void Text(const DriverSettings& settings, const void* font, int32_t x, int32_t y,
            const char16_t* text, int32_t count);

 private:
  explicit Trace(std::FILE* file);
  /// The writer, after the settings line when one is due.
  plotscript::ScriptWriter& Writer(const DriverSettings& settings);

  std::FILE* file_;
  plotscript::ScriptWriter writer_;
  bool settingsWritten_ = false;
  int32_t paper_ = 0;
  int32_t orientation_ = 0;
  int32_t resolution_ = 0;
};

}  // namespace tarvo
