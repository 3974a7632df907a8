#pragma once
// The driver object as the module makes it: PlotDriver with the slots that
// reach the layers above its state, the settings dialog (ShowProperties.cpp)
// and the callback table (Callbacks.cpp), and Destroy.
#include <cstdint>

#include "driver/PlotDriver.h"
#include "host/PlotContext.h"
#include "host/Types.h"

namespace tarvo {

class ModuleDriver final : public PlotDriver {
 public:
  ModuleDriver() = default;

  int32_t ShowProperties(WindowHandle parent) noexcept override;
  int32_t InstallCallbacks(PlotContext* context) noexcept override;
  int32_t RemoveCallbacks(PlotContext* context) noexcept override;
  void* Destroy(uint32_t flags) noexcept override;

 private:
  ~ModuleDriver() = default;  // only through Destroy
};

}  // namespace tarvo
