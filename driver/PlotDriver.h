#pragma once
// The driver object that the host receives from IT_Driver and talks to for
// everything except drawing.
#include <cstdint>
#include <string>

#include "driver/DriverSettings.h"
#include "host/DriverInterface.h"
#include "host/PaperSize.h"
#include "host/PlotContext.h"

namespace tarvo {

class PlotDriver final : public PlotDriverInterface {
 public:
  PlotDriver();
  PlotDriver(const PlotDriver&) = delete;
  PlotDriver& operator=(const PlotDriver&) = delete;

  int32_t GetInterface(const InterfaceId* id, void** out) noexcept override;
  const char* GetDeviceName() noexcept override;
  int32_t ShowProperties(WindowHandle parent) noexcept override;  // driver/ShowProperties.cpp
  int32_t Reserved3(void* unused) noexcept override;
  int32_t SettingsFromHandle(GlobalHandle handle) noexcept override;
  int32_t SettingsToHandle(GlobalHandle handle) noexcept override;
  int32_t Reserved6(void* unused) noexcept override;
  int32_t Reserved7(void* unused) noexcept override;
  int32_t InstallCallbacks(PlotContext* context) noexcept override;  // driver/Callbacks.cpp
  int32_t RemoveCallbacks(PlotContext* context) noexcept override;   // driver/Callbacks.cpp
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
  void* Destroy(uint32_t flags) noexcept override;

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

 private:
  ~PlotDriver();  // only through Destroy
};

/// Device name of every driver.
inline constexpr const char* kDeviceName = "VEMU Tarvo 1.0";
/// Joined to the host folder for the paper file.
inline constexpr const char* kPaperFileSuffix = "\\paper\\TarvoPaper.per";

}  // namespace tarvo
