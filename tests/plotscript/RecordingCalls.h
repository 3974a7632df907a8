#pragma once
// Writes down every call it receives, one line each, with the bytes that the
// driver reads from the host records.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "host/LittleEndian.h"
#include "tools/hostkit/PlotCalls.h"

namespace tarvo::plotscript::testing {

class RecordingCalls final : public hostkit::PlotCalls {
 public:
  std::vector<std::string> log;
  int32_t startResult = 1;
  int32_t settingsResult = 1;

  int32_t ApplySettings(const hostkit::SettingsChange& change, std::string& error) override {
    std::string line = "settings";
    if (change.paper) line += " paper=" + std::to_string(*change.paper);
    if (change.orientation) line += " orientation=" + std::to_string(*change.orientation);
    if (change.resolution) line += " resolution=" + std::to_string(*change.resolution);
    log.push_back(line);
    if (settingsResult == 0) error = "no such paper";
    return settingsResult;
  }
  int32_t ParentWindow(WindowHandle window) override {
    log.push_back("parent " + std::to_string(reinterpret_cast<uintptr_t>(window)));
    return 1;
  }
  int32_t DeviceCaps(int32_t index) override {
    log.push_back("caps " + std::to_string(index));
    return 0;
  }
  int32_t StartDocument(const std::string& documentName, const std::string& outputName) override {
    log.push_back("start [" + documentName + "] [" + outputName + "]");
    return startResult;
  }
  int32_t EndDocument() override { return Note("end"); }
  int32_t FillMode(int32_t mode) override { return Note("fillmode " + std::to_string(mode)); }
  int32_t SelectionBracket(int32_t open) override {
    return Note("bracket " + std::to_string(open));
  }
  int32_t SelectPen(const hostkit::PenDescription& pen) override {
    return Note("pen colour=" + Hex(Word(pen.bytes, kPenColourOffset)) +
                " width=" + std::to_string(Word(pen.bytes, kPenWidthOffset)));
  }
  int32_t SelectBrush(const hostkit::BrushDescription& brush) override {
    return Note("brush colour=" + Hex(Word(brush.bytes, kBrushColourOffset)));
  }
  int32_t Polyline(const DevicePoint* points, int32_t count) override {
    return Note("polyline" + Points(points, count));
  }
  int32_t Polygon(const DevicePoint* points, int32_t count) override {
    return Note("polygon" + Points(points, count));
  }
  int32_t Curve(const DevicePoint* points, int32_t count) override {
    return Note("curve" + Points(points, count));
  }
  int32_t BeginPath() override { return Note("beginpath"); }
  int32_t EndPath() override { return Note("endpath"); }
  int32_t FillPath() override { return Note("fillpath"); }
  int32_t Text(const hostkit::FontDescription& font, int32_t x, int32_t y,
               const std::u16string& text) override {
    std::string units;
    for (char16_t unit : text) units += " " + Hex(unit);
    char face[kLogFontFaceNameBytes + 1] = {};
    std::memcpy(face, font.bytes + kLogFontFaceNameOffset, kLogFontFaceNameBytes);
    return Note("text " + std::to_string(x) + "," + std::to_string(y) +
                " h=" + std::to_string(SignedWord(font.bytes, kLogFontHeightOffset)) +
                " w=" + std::to_string(SignedWord(font.bytes, kLogFontWidthOffset)) +
                " o=" + std::to_string(SignedWord(font.bytes, kLogFontOrientationOffset)) +
                " face=[" + face + "] units=" + std::to_string(text.size()) + units);
  }

 private:
  int32_t Note(const std::string& line) {
    log.push_back(line);
    return 1;
  }
  static uint32_t Word(const unsigned char* bytes, int offset) {
    return LoadLE<uint32_t>(bytes + offset);
  }
  static int32_t SignedWord(const unsigned char* bytes, int offset) {
    return LoadLE<int32_t>(bytes + offset);
  }
  static std::string Hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%08X", value);
    return text;
  }
  static std::string Points(const DevicePoint* points, int32_t count) {
    std::string text;
    for (int32_t i = 0; i < count; ++i)
      text += " " + std::to_string(points[i].x) + "," + std::to_string(points[i].y);
    return text;
  }
};

}  // namespace tarvo::plotscript::testing
