#pragma once
// The driver module loaded by path at run time, as a CAD host loads a plotter.
#include <memory>
#include <string>
#include <vector>

#include "host/DriverInterface.h"

namespace tarvo::hostkit {

/// Environment variable that names the driver module to load instead of the
/// one found beside the tarvo executable.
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

/// Where Tarvo.hdi is looked for, relative to the program at `executable`:
/// beside it (a build folder, the Windows layout), then ../lib/tarvo (an
/// installed tree: bin/tarvo and lib/tarvo/Tarvo.hdi).
std::vector<std::string> DriverSearchPaths(const std::string& executable);

/// The module to load: $TARVO_DRIVER when set and not empty, else the first
/// of DriverSearchPaths() of the running program that exists (the first one
/// when none does).
std::string DefaultDriverPath();

/// Loads DefaultDriverPath(). When the module is not there the error says
/// where it was looked for and names $TARVO_DRIVER.
std::unique_ptr<DriverModule> LoadDefaultDriverModule(std::string& error);

}  // namespace tarvo::hostkit
