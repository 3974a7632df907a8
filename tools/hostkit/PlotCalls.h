#pragma once
// The host's drawing calls, one operation per drawing entry of the driver's
// callback table. Plot scripts and EMF replay both produce these; the host
// kit forwards them to a loaded driver (or a test records them).
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "host/PlotContext.h"
#include "host/Types.h"

namespace tarvo::hostkit {

/// The host's 64-byte pen description.
struct PenDescription {
  unsigned char bytes[kPenBytes] = {};
  static PenDescription Make(uint32_t colour, uint32_t width) {
    PenDescription pen;
    std::memcpy(pen.bytes + kPenWidthOffset, &width, 4);
    std::memcpy(pen.bytes + kPenColourOffset, &colour, 4);
    return pen;
  }
};

/// The host's 12-byte brush description.
struct BrushDescription {
  unsigned char bytes[kBrushBytes] = {};
  static BrushDescription Make(uint32_t colour) {
    BrushDescription brush;
    std::memcpy(brush.bytes + kBrushColourOffset, &colour, 4);
    return brush;
  }
};

/// A LOGFONTA.
struct FontDescription {
  unsigned char bytes[kLogFontBytes] = {};
  static FontDescription Make(int32_t height, int32_t width, int32_t escapement,
                              int32_t orientation, const std::string& faceName) {
    FontDescription font;
    std::memcpy(font.bytes + kLogFontHeightOffset, &height, 4);
    std::memcpy(font.bytes + kLogFontWidthOffset, &width, 4);
    std::memcpy(font.bytes + kLogFontEscapementOffset, &escapement, 4);
    std::memcpy(font.bytes + kLogFontOrientationOffset, &orientation, 4);
    std::memcpy(font.bytes + kLogFontFaceNameOffset, faceName.data(),
                faceName.size() < kLogFontFaceNameBytes ? faceName.size() : kLogFontFaceNameBytes);
    return font;
  }
};

/// A COLORREF from red, green, blue.
constexpr uint32_t Rgb(uint32_t red, uint32_t green, uint32_t blue) {
  return (red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16);
}

/// A change of the driver's settings as the settings dialog's OK writes it:
/// fields left empty keep their current value.
struct SettingsChange {
  std::optional<int32_t> paper;        // paper code
  std::optional<int32_t> orientation;  // 1 portrait, 2 landscape
  std::optional<int32_t> resolution;   // dots per inch
};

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

}  // namespace tarvo::hostkit
