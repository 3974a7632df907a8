#pragma once
// A host's side of plotting, for the fault tests: a driver made by the real
// module (bin/Tarvo.hdi through IT_Driver), a plotting context of ours, the
// driver's table entries called with the host's raw results, and a drawing
// that uses every kind of call.
#include <cstdint>
#include <string>
#include <vector>

#include "host/DriverInterface.h"
#include "host/PlotContext.h"
#include "jww/Document.h"
#include "tests/driver/DriverTestSupport.h"
#include "tests/support/TempFolder.h"

namespace tarvo::hardening {

class HostPlot {
 public:
  /// IT_Driver action 2; Created() says whether a driver came back.
  HostPlot();
  /// Removes the callbacks (when installed) and destroys the driver.
  ~HostPlot();
  HostPlot(const HostPlot&) = delete;
  HostPlot& operator=(const HostPlot&) = delete;

  bool Created() const { return driver_ != nullptr; }
  PlotDriverInterface* Driver() const { return driver_; }
  PlotContext& Context() { return context_; }

  /// Slot 8 on a fresh context; true when the table and a job are there.
  bool Install();
  /// Slot 9.
  void Remove();

  /// Entry 19 with the path as the record's output name.
  int32_t Start(const std::string& outputPath);
  /// Entry 20.
  int32_t End();
  /// Entry 18.
  int32_t Caps(int32_t index);

  /// Pens, brushes, a selection bracket, polylines, a curve, polygons of 3,
  /// 4, 8 and 12 corners, a path of two figures filled both ways, texts.
  void DrawEverything();
  /// One polygon through entry 25; its answer.
  int32_t Polygon(const std::vector<DevicePoint>& points);
  /// One polyline through entry 24; its answer.
  int32_t Polyline(const std::vector<DevicePoint>& points);
  /// The points as one figure of a path, filled with the given fill mode.
  void FilledPath(const std::vector<DevicePoint>& points, int32_t fillMode);

 private:
  template <int N>
  EntryFunction<N> Entry() const {
    return context_.callbackTable != nullptr ? GetEntry<N>(*context_.callbackTable) : nullptr;
  }

  /// Keeps the driver it is given, without allocating: the host's side must
  /// not be what fails when a test refuses allocations.
  class Registrar final : public HostRegistrar {
   public:
    int32_t Reserved0(void*) override { return 0; }
    int32_t Accept(PlotDriverInterface* driver) override {
      accepted = driver;
      return 1;
    }
    int32_t Released(PlotDriverInterface*) override { return 1; }
    PlotDriverInterface* accepted = nullptr;
  };

  Registrar registrar_;
  PlotDriverInterface* driver_ = nullptr;
  PlotContext context_{};
  bool installed_ = false;
};

/// A drawing file decoded; false and the reason when it is no drawing.
bool DecodeFile(const std::string& path, jww::JwwDocument& document, std::string& error);

}  // namespace tarvo::hardening
