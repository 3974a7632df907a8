#pragma once
// Answers the drawing calls without a driver, so that an input can be played
// once to check it completely before anything is written.
#include <vector>

#include "host/PaperSize.h"
#include "host/PlotCalls.h"

namespace tarvo::hostkit {

class DryRunCalls final : public PlotCalls {
 public:
  /// Settings changes are checked against this paper list.
  explicit DryRunCalls(std::vector<PaperSize> papers) : papers_(std::move(papers)) {}

  int32_t ApplySettings(const SettingsChange& change, std::string& error) override;
  int32_t ParentWindow(WindowHandle) override { return 1; }
  int32_t DeviceCaps(int32_t) override { return 0; }
  int32_t StartDocument(const std::string&, const std::string&) override { return 1; }
  int32_t EndDocument() override { return 1; }
  int32_t FillMode(int32_t) override { return 1; }
  int32_t SelectionBracket(int32_t) override { return 1; }
  int32_t SelectPen(const PenDescription&) override { return 1; }
  int32_t SelectBrush(const BrushDescription&) override { return 1; }
  int32_t Polyline(const DevicePoint*, int32_t) override { return 1; }
  int32_t Polygon(const DevicePoint*, int32_t) override { return 1; }
  int32_t Curve(const DevicePoint*, int32_t) override { return 1; }
  int32_t BeginPath() override { return 1; }
  int32_t EndPath() override { return 1; }
  int32_t FillPath() override { return 1; }
  int32_t Text(const FontDescription&, int32_t, int32_t, const std::u16string&) override {
    return 1;
  }

 private:
  std::vector<PaperSize> papers_;
};

}  // namespace tarvo::hostkit
