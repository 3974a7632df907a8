#pragma once
// The driver's positional interface and the host's registrar. Both are called
// by vtable slot, so the virtual functions stand in slot order and neither
// class has a virtual destructor (it would take slots on the Itanium ABI).
// The driver's operations are noexcept: nothing crosses toward the host as an
// exception, every failure is a result code.
#include <cstdint>

#include "host/DevMode.h"
#include "host/Types.h"

namespace tarvo {

struct PlotContext;

/// {5B3A4DFA-540C-4EC3-A404-5C51AD31789A}
inline constexpr InterfaceId kPlotDriverInterfaceId = {
    0x5B3A4DFA, 0x540C, 0x4EC3, {0xA4, 0x04, 0x5C, 0x51, 0xAD, 0x31, 0x78, 0x9A}};

class PlotDriverInterface {
 public:
  /* 0 */ virtual int32_t GetInterface(const InterfaceId* id, void** out) noexcept = 0;
  /* 1 */ virtual const char* GetDeviceName() noexcept = 0;
  /* 2 */ virtual int32_t ShowProperties(WindowHandle parent) noexcept = 0;
  /* 3 */ virtual int32_t Reserved3(void* unused) noexcept = 0;
  /* 4 */ virtual int32_t SettingsFromHandle(GlobalHandle handle) noexcept = 0;
  /* 5 */ virtual int32_t SettingsToHandle(GlobalHandle handle) noexcept = 0;
  /* 6 */ virtual int32_t Reserved6(void* unused) noexcept = 0;
  /* 7 */ virtual int32_t Reserved7(void* unused) noexcept = 0;
  /* 8 */ virtual int32_t InstallCallbacks(PlotContext* context) noexcept = 0;
  /* 9 */ virtual int32_t RemoveCallbacks(PlotContext* context) noexcept = 0;
  /* 10 */ virtual GlobalHandle GetDefaultSettingsHandle() noexcept = 0;
  /* 11 */ virtual int32_t DeviceCapabilities(uint16_t capability, void* output,
                                              const DevModeA* devMode) noexcept = 0;
  /* 12 */ virtual int32_t AddPaper(const char* name, double width, double height, double left,
                                    double right, double top, double bottom,
                                    const int32_t* code) noexcept = 0;
  /* 13 */ virtual int32_t SetCustomPaper(const char* name, double width, double height,
                                          double left, double right, double top, double bottom,
                                          const int32_t* ignored) noexcept = 0;
  /* 14 */ virtual int32_t Reserved14(void* unused) noexcept = 0;
  /* 15 */ virtual int32_t Reserved15(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                                      int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                                      int32_t) noexcept = 0;
  /// Bit 0 of flags also frees the object's memory; returns the object's address.
  /* 16 */ virtual void* Destroy(uint32_t flags) noexcept = 0;

 protected:
  ~PlotDriverInterface() = default;
};

/// Number of slots of PlotDriverInterface.
inline constexpr int kPlotDriverSlots = 17;

/// The host object that receives new drivers and hears of destroyed ones.
class HostRegistrar {
 public:
  /* 0 */ virtual int32_t Reserved0(void* unused) = 0;  // never called by the driver
  /* 1 */ virtual int32_t Accept(PlotDriverInterface* driver) = 0;
  /// The driver is already gone: the pointer only identifies it.
  /* 2 */ virtual int32_t Released(PlotDriverInterface* driver) = 0;

 protected:
  ~HostRegistrar() = default;
};

/// What the host hands to IT_Driver action 3.
struct ReleaseRecord {
  HostRegistrar* registrar;
  PlotDriverInterface* driver;
};

/// IT_Driver actions.
inline constexpr int32_t kActionCreate = 2;
inline constexpr int32_t kActionDestroy = 3;

/// The driver module's file name, also the name its resources are found by.
inline constexpr const char* kDriverModuleName = "Tarvo.hdi";

}  // namespace tarvo

/// The only export of the driver module.
using ItDriverFunction = int32_t (*)(int32_t action, void* argument);
inline constexpr const char* kItDriverSymbol = "IT_Driver";
