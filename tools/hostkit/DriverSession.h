#pragma once
// One driver object of a loaded module, created and destroyed through
// IT_Driver and used only through its interface slots.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/DriverInterface.h"
#include "host/PaperSize.h"
#include "tools/hostkit/DriverModule.h"
#include "tools/hostkit/Registrar.h"

namespace tarvo::hostkit {

using SettingsBytes = std::vector<unsigned char>;

class DriverSession {
 public:
  /// IT_Driver action 2; null and an error when the module makes no driver.
  static std::unique_ptr<DriverSession> Create(const DriverModule& module, std::string& error);
  /// IT_Driver action 3 with a release record.
  ~DriverSession();
  DriverSession(const DriverSession&) = delete;
  DriverSession& operator=(const DriverSession&) = delete;

  PlotDriverInterface& driver() const { return *driver_; }
  const Registrar& registrar() const { return *registrar_; }
  std::string DeviceName() const;

  /// Slot 10: a copy of the driver's default block; empty when it has none.
  SettingsBytes DefaultSettings() const;
  /// Slot 4 through a global memory handle holding the bytes.
  bool LoadSettings(const SettingsBytes& block);
  /// Slot 5 into a block shaped like the default one; empty on refusal.
  SettingsBytes ReadSettings() const;
  /// Slot 11, paper list capability: the records of the paper file.
  std::vector<PaperSize> Papers() const;

 private:
  DriverSession(const DriverModule& module, std::unique_ptr<Registrar> registrar)
      : module_(module), registrar_(std::move(registrar)) {}

  const DriverModule& module_;
  std::unique_ptr<Registrar> registrar_;
  PlotDriverInterface* driver_ = nullptr;
};

/// A loaded module with one driver of it; the driver goes before the module.
struct LoadedDriver {
  std::unique_ptr<DriverModule> module;
  std::unique_ptr<DriverSession> session;
};

/// Loads the module at `path` and creates a driver; false and a one-line
/// error naming the path when either fails.
bool LoadDriver(const std::string& path, LoadedDriver& loaded, std::string& error);

/// The same with the module at its default place (LoadDefaultDriverModule).
bool LoadDefaultDriver(LoadedDriver& loaded, std::string& error);

}  // namespace tarvo::hostkit
