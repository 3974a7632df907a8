#pragma once
// Host calls written down as plot-script lines, which the reader plays back
// as the same calls. The driver's trace writes with it, and so do the
// plot-script fuzzer and the tests that record calls.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "host/PlotCalls.h"
#include "plotscript/Keywords.h"

namespace tarvo::plotscript {

class ScriptWriter : public PlotCalls {
 public:
  /// Receives each line when it is complete, ending in '\n'.
  using LineSink = std::function<void(std::string_view line)>;
  /// The characters of bytes in the host's code page: a face always, a
  /// document or output name when it is not UTF-8.
  using CodePageText = std::u16string (*)(std::string_view bytes);

  /// Without `codePage`, such bytes are written as \xHH escapes (printable
  /// ASCII as it is), which read back as the same bytes.
  explicit ScriptWriter(LineSink sink, CodePageText codePage = nullptr)
      : sink_(std::move(sink)), codePage_(codePage) {}

  // Each call writes its line and answers 1.
  int32_t ApplySettings(const SettingsChange& change, std::string& error) override;
  int32_t ParentWindow(WindowHandle window) override;
  int32_t DeviceCaps(int32_t index) override;
  int32_t StartDocument(const std::string& documentName, const std::string& outputName) override;
  int32_t EndDocument() override;
  int32_t FillMode(int32_t mode) override;
  int32_t SelectionBracket(int32_t open) override;
  int32_t SelectPen(const PenDescription& pen) override;
  int32_t SelectBrush(const BrushDescription& brush) override;
  int32_t Polyline(const DevicePoint* points, int32_t count) override;
  int32_t Polygon(const DevicePoint* points, int32_t count) override;
  int32_t Curve(const DevicePoint* points, int32_t count) override;
  int32_t BeginPath() override;
  int32_t EndPath() override;
  int32_t FillPath() override;
  /// The face as the driver reads it: up to its first zero, at most 31 bytes.
  int32_t Text(const FontDescription& font, int32_t x, int32_t y,
               const std::u16string& text) override;

 private:
  void Begin(Call call);
  int32_t Finish();
  int32_t Word(Call call);
  int32_t WordAndNumber(Call call, int32_t value);
  int32_t Points(Call call, const DevicePoint* points, int32_t count);
  void Number(int64_t value);
  void Colour(uint32_t colour);
  void Name(std::string_view bytes);
  void CodePageBytes(std::string_view bytes);
  void Utf8(std::string_view bytes);
  void Units(std::u16string_view units);
  void Escaped(uint32_t unit);

  LineSink sink_;
  CodePageText codePage_;
  std::string line_;
};

}  // namespace tarvo::plotscript
