#pragma once
// Loading the driver module and creating one driver, for the commands that
// talk to the driver outside a plot.
#include <cstdio>
#include <string>

#include "tools/hostkit/DriverModule.h"
#include "tools/hostkit/DriverSession.h"

namespace tarvo::program {

using DriverAccess = hostkit::LoadedDriver;

/// The module at its default path and a driver of it; false after printing
/// "tarvo COMMAND: error" when either cannot be had.
inline bool OpenDriver(const char* command, DriverAccess& access) {
  std::string error;
  if (hostkit::LoadDefaultDriver(access, error)) return true;
  std::fprintf(stderr, "tarvo %s: %s\n", command, error.c_str());
  return false;
}

}  // namespace tarvo::program
