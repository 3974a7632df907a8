#pragma once
// The host's drawing calls, one operation per drawing entry of the driver's
// callback table. The inputs of the host program (plot scripts, EMF, PDF,
// SVG) produce them; the host kit forwards them to a loaded driver, the
// plot-script writer writes them down (the driver's trace among others), a
// test records them.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "host/HostRecords.h"
#include "host/Types.h"

namespace tarvo {

/// A change of the driver's settings as the settings dialog's OK writes it:
/// fields left empty keep their current value.
struct SettingsChange {
  std::optional<int32_t> paper;        // paper code
  std::optional<int32_t> orientation;  // 1 portrait, 2 landscape
  std::optional<int32_t> resolution;   // dots per inch
};

/// A drawing call that the driver answered with 0: the document has failed
/// (a limit passed, no memory). what() is the reason; the input player adds
/// where it stood (a script's line, a metafile's record).
class CallFailed : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Implementations may throw CallFailed from any drawing call to stop the
/// input where it stands.
class PlotCalls {
 public:
  virtual ~PlotCalls() = default;

  /// Not a table entry: the host hands the driver a changed settings block
  /// (interface slot 4). 0 and the reason when the change cannot be made
  /// (a paper code that the paper list lacks).
  virtual int32_t ApplySettings(const SettingsChange& change, std::string& error) = 0;

  virtual int32_t ParentWindow(WindowHandle window) = 0;  // entry 49
  virtual int32_t DeviceCaps(int32_t index) = 0;          // entry 18
  /// An empty outputName is passed as a null pointer.
  virtual int32_t StartDocument(const std::string& documentName,
                                const std::string& outputName) = 0;        // entry 19
  virtual int32_t EndDocument() = 0;                                       // entry 20
  virtual int32_t FillMode(int32_t mode) = 0;                              // entry 31
  virtual int32_t SelectionBracket(int32_t open) = 0;                      // entry 38
  virtual int32_t SelectPen(const PenDescription& pen) = 0;                // entry 33
  virtual int32_t SelectBrush(const BrushDescription& brush) = 0;          // entry 34
  virtual int32_t Polyline(const DevicePoint* points, int32_t count) = 0;  // entry 24
  virtual int32_t Polygon(const DevicePoint* points, int32_t count) = 0;   // entry 25
  virtual int32_t Curve(const DevicePoint* points, int32_t count) = 0;     // entry 26
  virtual int32_t BeginPath() = 0;                                         // entry 27
  virtual int32_t EndPath() = 0;                                           // entry 28
  virtual int32_t FillPath() = 0;                                          // entry 29
  virtual int32_t Text(const FontDescription& font, int32_t x, int32_t y,
                       const std::u16string& text) = 0;  // entry 47
};

}  // namespace tarvo
