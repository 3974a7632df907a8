/*
 * Answers the replay's host calls without a driver and keeps them in a list that tests can
 * compare. A drawing call goes through Add, which appends a named entry to `calls`; the method
 * then fills in the fields that apply to it. Settings and capability queries leave no entry. The
 * page geometry comes from `caps`, which the replay asks for and the tests use to turn device
 * points back into millimetres, so a change there must be made before playing.
 */
#pragma once
// A PlotCalls that records what the replay asks of the driver, with the page
// of the driver's default settings (A4 portrait, 2540 dpi).
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "host/LittleEndian.h"
#include "host/PlotCalls.h"

namespace tarvo::emf::test {

// One host call. Fields that do not belong to the call named keep their zero or empty defaults.
struct RecordedCall {
  std::string name;
  std::vector<DevicePoint> points;
  int32_t value = 0;    // fill mode, bracket, caps index
  uint32_t colour = 0;  // pen colour
  uint32_t width = 0;   // pen width
  std::u16string text;
  int32_t fontHeight = 0, fontWidth = 0, fontOrientation = 0;
};

class RecordingCalls : public PlotCalls {
 public:
  std::vector<RecordedCall> calls;
  // At 2540 dpi a millimetre is 100 units, so 21000 x 29700 is the 210 x 297 mm page.
  std::map<int32_t, int32_t> caps{{8, 19840},   {10, 26140}, {88, 2540}, {110, 21000},
                                  {111, 29700}, {112, 580},  {113, 1780}};
  bool startResult = true;

  int32_t ApplySettings(const SettingsChange&, std::string&) override { return 1; }
  int32_t ParentWindow(WindowHandle) override { return 1; }
  int32_t DeviceCaps(int32_t index) override {
    auto it = caps.find(index);
    return it == caps.end() ? 0 : it->second;
  }
  int32_t StartDocument(const std::string&, const std::string&) override {
    Add("StartDocument");
    // Converts to 1 or 0; a test clears the flag to play a driver that refuses. The attempt is
    // recorded either way.
    return startResult;
  }
  int32_t EndDocument() override { return Add("EndDocument"), 1; }
  int32_t FillMode(int32_t mode) override { return Add("FillMode").value = mode, 1; }
  int32_t SelectionBracket(int32_t open) override {
    return Add("SelectionBracket").value = open, 1;
  }
  int32_t SelectPen(const PenDescription& pen) override {
    RecordedCall& call = Add("SelectPen");
    // The description is raw bytes, so the field is loaded from its offset, with the size taken
    // from the member it goes to.
    call.width = LoadLE<decltype(call.width)>(pen.bytes + kPenWidthOffset);
    call.colour = LoadLE<decltype(call.colour)>(pen.bytes + kPenColourOffset);
    return 1;
  }
  int32_t SelectBrush(const BrushDescription&) override { return Add("SelectBrush"), 1; }
  int32_t Polyline(const DevicePoint* p, int32_t n) override { return AddPoints("Polyline", p, n); }
  int32_t Polygon(const DevicePoint* p, int32_t n) override { return AddPoints("Polygon", p, n); }
  int32_t Curve(const DevicePoint* p, int32_t n) override { return AddPoints("Curve", p, n); }
  int32_t BeginPath() override { return Add("BeginPath"), 1; }
  int32_t EndPath() override { return Add("EndPath"), 1; }
  int32_t FillPath() override { return Add("FillPath"), 1; }
  int32_t Text(const FontDescription& font, int32_t x, int32_t y,
               const std::u16string& text) override {
    RecordedCall& call = Add("Text");
    call.points = {{x, y}};
    call.text = text;
    call.fontHeight = LoadLE<int32_t>(font.bytes + kLogFontHeightOffset);
    call.fontWidth = LoadLE<int32_t>(font.bytes + kLogFontWidthOffset);
    call.fontOrientation = LoadLE<int32_t>(font.bytes + kLogFontOrientationOffset);
    return 1;
  }

  /// Drawing millimetres of a device point, as the driver maps it.
  double DrawingX(const DevicePoint& p) const { return p.x * -25.4 / caps.at(88); }
  double DrawingY(const DevicePoint& p) const { return (caps.at(111) - p.y) * -25.4 / caps.at(88); }

  size_t Count(const std::string& name) const {
    size_t n = 0;
    for (const auto& call : calls) n += call.name == name;
    return n;
  }

 private:
  // The reference holds only until the next Add, which may move the vector's storage.
  RecordedCall& Add(const char* name) {
    calls.push_back({});
    calls.back().name = name;
    return calls.back();
  }
  int32_t AddPoints(const char* name, const DevicePoint* p, int32_t n) {
    // Copies the points, as the array belongs to the caller.
    Add(name).points.assign(p, p + n);
    return 1;
  }
};

}  // namespace tarvo::emf::test
