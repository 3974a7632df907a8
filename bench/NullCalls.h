/*
 * Answers a replay's host calls at once, so that a timed run holds the replay's work and almost
 * nothing behind it. Drawing input is dropped, a few values passing through Keep first, and
 * DeviceCaps supplies page measures. No state is kept between calls, so their order does not
 * matter.
 */
#pragma once
// Host calls answered without a driver, for benchmarks that measure an input
// replay's own cost: every call succeeds and the page is A4 at 2540 dpi.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <string>

#include "host/PlotCalls.h"

namespace tarvo::bench {

class NullCalls final : public PlotCalls {
 public:
  int32_t ApplySettings(const SettingsChange&, std::string&) override { return 1; }
  int32_t ParentWindow(WindowHandle) override { return 1; }
  int32_t DeviceCaps(int32_t index) override {
    // At 2540 units to the inch a millimetre is 100 units, so 21000 by 29700 is 210 by 297 mm.
    static const std::map<int32_t, int32_t> caps{
        {8, 19840}, {10, 26140}, {88, 2540}, {110, 21000}, {111, 29700}, {112, 580}, {113, 1780}};
    auto it = caps.find(index);
    return it == caps.end() ? 0 : it->second;
  }
  int32_t StartDocument(const std::string&, const std::string&) override { return 1; }
  int32_t EndDocument() override { return 1; }
  int32_t FillMode(int32_t) override { return 1; }
  int32_t SelectionBracket(int32_t) override { return 1; }
  int32_t SelectPen(const PenDescription& pen) override { return Keep(pen.bytes[12]); }
  int32_t SelectBrush(const BrushDescription&) override { return 1; }
  // Reads the last point, so n must be at least 1.
  int32_t Polyline(const DevicePoint* p, int32_t n) override { return Keep(p[n - 1].x); }
  int32_t Polygon(const DevicePoint* p, int32_t n) override { return Keep(p[n - 1].x); }
  int32_t Curve(const DevicePoint*, int32_t) override { return 1; }
  int32_t BeginPath() override { return 1; }
  int32_t EndPath() override { return 1; }
  int32_t FillPath() override { return 1; }
  int32_t Text(const FontDescription&, int32_t x, int32_t,
               const std::u16string&) override {
    return Keep(x);
  }

 private:
  int32_t Keep(int32_t value) {
    // Makes the value count as used, so the compiler cannot drop the work that produced it.
    benchmark::DoNotOptimize(value);
    return 1;
  }
};

}  // namespace tarvo::bench
