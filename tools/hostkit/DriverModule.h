#pragma once
// The driver module loaded by path at run time, as a CAD host loads a plotter.
#include <memory>
#include <string>

#include "host/DriverInterface.h"

namespace tarvo::hostkit {

/// Environment variable that names the driver module to load instead of the
/// one beside the tarvo executable.
inline constexpr const char* kDriverPathVariable = "TARVO_DRIVER";

class DriverModule {
 public:
  /// Loads the module and finds IT_Driver; null and a one-line error naming
  /// the path when either fails.
  static std::unique_ptr<DriverModule> Load(const std::string& path, std::string& error);
  ~DriverModule();
  DriverModule(const DriverModule&) = delete;
  DriverModule& operator=(const DriverModule&) = delete;

  const std::string& path() const { return path_; }
  ItDriverFunction entry() const { return entry_; }

 private:
  DriverModule(std::string path, void* handle, ItDriverFunction entry)
      : path_(std::move(path)), handle_(handle), entry_(entry) {}

  std::string path_;
  void* handle_;
  ItDriverFunction entry_;
};

/// The module to load: $TARVO_DRIVER when set and not empty, else Tarvo.hdi
/// beside the running executable.
std::string DefaultDriverPath();

}  // namespace tarvo::hostkit
