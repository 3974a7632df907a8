#pragma once
// The host's registrar: receives the driver that IT_Driver creates and hears
// when it is gone.
#include "host/DriverInterface.h"

namespace tarvo::hostkit {

class Registrar final : public HostRegistrar {
 public:
  int32_t Reserved0(void*) override { return 0; }
  int32_t Accept(PlotDriverInterface* driver) override;
  int32_t Released(PlotDriverInterface* driver) override;

  /// The driver accepted last and not yet released.
  PlotDriverInterface* driver() const { return driver_; }
  int acceptCount() const { return acceptCount_; }
  int releaseCount() const { return releaseCount_; }

 private:
  PlotDriverInterface* driver_ = nullptr;
  int acceptCount_ = 0;
  int releaseCount_ = 0;
};

}  // namespace tarvo::hostkit
