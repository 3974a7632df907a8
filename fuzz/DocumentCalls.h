#pragma once
// A PlotCalls for the document fuzz targets (metafile, PDF, SVG): answers
// like the driver with its default settings (A4 portrait, 2540 dpi) and
// checks that documents do not nest, that drawing happens inside a document
// only and that every point handed over is readable; for a player that
// promises whole shapes, also their sizes, fill modes and texts.
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "host/PlotCalls.h"

namespace tarvo::fuzz {

/// What a player promises about the shapes it hands over.
enum class Shapes {
  /// Lines of two points or more, rings of three or more, fill modes 1 or 2,
  /// no empty text (the PDF page player).
  kWhole,
  /// Whatever the input recorded: any point count, a record's fill mode as
  /// it stands (the metafile replay; the driver reads any mode but 2 as
  /// even-odd).
  kAsRecorded,
};

class DocumentCalls final : public PlotCalls {
 public:
  explicit DocumentCalls(Shapes shapes = Shapes::kWhole) : whole_(shapes == Shapes::kWhole) {}

  int32_t ApplySettings(const SettingsChange&, std::string&) override { return 1; }
  int32_t ParentWindow(WindowHandle) override { return 1; }
  int32_t DeviceCaps(int32_t index) override {
    switch (index) {
      case 8:
        return 19840;
      case 10:
        return 26140;
      case 88:
      case 90:
        return 2540;
      case 110:
        return 21000;
      case 111:
        return 29700;
      case 112:
        return 580;
      case 113:
        return 1780;
      default:
        return 0;
    }
  }
  int32_t StartDocument(const std::string&, const std::string&) override {
    TARVO_FUZZ_CHECK(!open);
    open = true;
    ++started;
    return 1;
  }
  int32_t EndDocument() override {
    TARVO_FUZZ_CHECK(open);
    open = false;
    ++ended;
    return 1;
  }
  int32_t FillMode(int32_t mode) override {
    if (whole_) TARVO_FUZZ_CHECK(mode == 1 || mode == 2);
    return Drawing();
  }
  int32_t SelectionBracket(int32_t) override { return Drawing(); }
  int32_t SelectPen(const PenDescription&) override { return Drawing(); }
  int32_t SelectBrush(const BrushDescription&) override { return Drawing(); }
  int32_t Polyline(const DevicePoint* points, int32_t count) override {
    if (whole_) TARVO_FUZZ_CHECK(count >= 2);
    return Points(points, count);
  }
  int32_t Polygon(const DevicePoint* points, int32_t count) override {
    if (whole_) TARVO_FUZZ_CHECK(count >= 3);
    return Points(points, count);
  }
  int32_t Curve(const DevicePoint* points, int32_t count) override { return Points(points, count); }
  int32_t BeginPath() override { return Drawing(); }
  int32_t EndPath() override { return Drawing(); }
  int32_t FillPath() override { return Drawing(); }
  int32_t Text(const FontDescription&, int32_t, int32_t,
               const std::u16string& text) override {
    if (whole_) TARVO_FUZZ_CHECK(!text.empty());
    return Drawing();
  }

  bool open = false;
  int started = 0;
  int ended = 0;

 private:
  bool whole_;

  int32_t Drawing() {
    TARVO_FUZZ_CHECK(open);
    return 1;
  }
  int32_t Points(const DevicePoint* points, int32_t count) {
    if (whole_)
      TARVO_FUZZ_CHECK(points != nullptr);
    else
      TARVO_FUZZ_CHECK(count >= 0 && (count == 0 || points != nullptr));
    // Read every point: a dangling pointer shows under the sanitizers.
    int64_t sum = 0;
    for (int32_t i = 0; i < count; ++i) sum += int64_t{points[i].x} - points[i].y;
    (void)sum;
    return Drawing();
  }
};

}  // namespace tarvo::fuzz
