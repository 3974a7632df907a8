#pragma once
// The host side of a benchmark that plays through the real driver module: a
// scratch folder with a host folder of its own, and one loaded driver.
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tools/hostkit/DriverModule.h"
#include "tools/hostkit/DriverSession.h"

namespace tarvo::bench {

struct BenchHost {
  std::filesystem::path folder;
  hostkit::LoadedDriver driver;
};

/// Fills `host` (the default paper list and settings in a fresh host folder);
/// a benchmark that cannot load the driver stops with "NAME: error".
inline void OpenBenchHost(const char* name, BenchHost& host) {
  std::string pattern = (std::filesystem::temp_directory_path() / "tarvo-bench-XXXXXX").string();
  host.folder = mkdtemp(pattern.data());
  setenv("TARVO_HOME", (host.folder / "home").c_str(), 1);
  std::string error;
  if (!hostkit::LoadDefaultDriver(host.driver, error)) {
    std::fprintf(stderr, "%s: %s\n", name, error.c_str());
    std::exit(1);
  }
}

}  // namespace tarvo::bench
