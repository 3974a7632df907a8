#pragma once
// The driver object that the host receives from IT_Driver and talks to for
// everything except drawing: its state and the slots that need nothing above
// this library. The slots that lead upward (the settings dialog, installing and
// removing the callback table) and Destroy are the module's, which completes
// this class (driver/entries/ModuleDriver.h).
#include <cstdint>
#include <string>

#include "driver/DriverSettings.h"
#include "host/DriverInterface.h"
#include "host/PaperSize.h"
#include "host/PlotContext.h"

namespace tarvo {

class PlotDriver : public PlotDriverInterface {
 public:
  PlotDriver();
  PlotDriver(const PlotDriver&) = delete;
  PlotDriver& operator=(const PlotDriver&) = delete;

  int32_t GetInterface(const InterfaceId* id, void** out) noexcept override;
  const char* GetDeviceName() noexcept override;
  int32_t Reserved3(void* unused) noexcept override;
  int32_t SettingsFromHandle(GlobalHandle handle) noexcept override;
  int32_t SettingsToHandle(GlobalHandle handle) noexcept override;
  int32_t Reserved6(void* unused) noexcept override;
  int32_t Reserved7(void* unused) noexcept override;
  GlobalHandle GetDefaultSettingsHandle() noexcept override;
  int32_t DeviceCapabilities(uint16_t capability, void* output,
                             const DevModeA* devMode) noexcept override;
  int32_t AddPaper(const char* name, double width, double height, double left, double right,
                   double top, double bottom, const int32_t* code) noexcept override;
  int32_t SetCustomPaper(const char* name, double width, double height, double left, double right,
                         double top, double bottom, const int32_t* ignored) noexcept override;
  int32_t Reserved14(void* unused) noexcept override;
  int32_t Reserved15(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                     int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) noexcept override;

  // Members, in the order of the driver's data model.
  std::string deviceName;
  DriverSettings settings;
  PlotContext* hostContext = nullptr;
  unsigned char savedPen[kPenBytes] = {};
  unsigned char savedBrush[kBrushBytes] = {};
  GlobalHandle defaultSettingsHandle = nullptr;
  std::string paperFilePath;
  PaperSize customPaper = {};
  DrawingCallbackTable callbacks = {};

 protected:
  ~PlotDriver();  // only through the module's Destroy
};

/// Device name of every driver.
inline constexpr const char* kDeviceName = "VEMU Tarvo 1.0";
/// Joined to the host folder for the paper file.
inline constexpr const char* kPaperFileSuffix = "\\paper\\TarvoPaper.per";

}  // namespace tarvo
