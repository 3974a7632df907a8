#pragma once
// Loading the driver module and creating one driver, for the commands that
// talk to the driver outside a plot.
#include <cstdio>
#include <memory>
#include <string>

#include "tools/hostkit/DriverModule.h"
#include "tools/hostkit/DriverSession.h"

namespace tarvo::program {

struct DriverAccess {
  std::unique_ptr<hostkit::DriverModule> module;
  std::unique_ptr<hostkit::DriverSession> session;  // destroyed before the module
};

/// The module at its default path and a driver of it; false after printing
/// "tarvo COMMAND: error" when either cannot be had.
inline bool OpenDriver(const char* command, DriverAccess& access) {
  std::string error;
  access.module = hostkit::DriverModule::Load(hostkit::DefaultDriverPath(), error);
  if (access.module) access.session = hostkit::DriverSession::Create(*access.module, error);
  if (access.session) return true;
  std::fprintf(stderr, "tarvo %s: %s\n", command, error.c_str());
  return false;
}

}  // namespace tarvo::program
