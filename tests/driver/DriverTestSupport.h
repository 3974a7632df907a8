#pragma once
// Shared pieces of the driver tests: a recording registrar and the driver
// module as a host loads it; the host folder (TemporaryHome) and slot calls
// (CallSlot) come from tests/support.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "host/DriverInterface.h"
#include "platform/DynamicLibrary.h"
#include "tests/support/HostFolder.h"
#include "tests/support/SlotCall.h"

namespace tarvo::testing {

class RecordingRegistrar final : public HostRegistrar {
 public:
  int32_t Reserved0(void*) override {
    ++reservedCalls;
    return 0;
  }
  int32_t Accept(PlotDriverInterface* driver) override {
    accepted.push_back(driver);
    return 1;
  }
  int32_t Released(PlotDriverInterface* driver) override {
    released.push_back(driver);
    return 1;
  }

  int reservedCalls = 0;
  std::vector<PlotDriverInterface*> accepted;
  std::vector<PlotDriverInterface*> released;
};

/// IT_Driver of bin/Tarvo.hdi, loaded once per test program.
inline ItDriverFunction LoadedModuleEntry() {
  static ItDriverFunction entry = [] {
    std::string path = std::string(TARVO_BINARY_DIR) + "/bin/" + kDriverModuleName;
    std::string error;
    void* module = platform::OpenLibrary(path, error);
    if (module == nullptr) ADD_FAILURE() << error;
    return reinterpret_cast<ItDriverFunction>(platform::LibrarySymbol(module, kItDriverSymbol));
  }();
  return entry;
}

}  // namespace tarvo::testing
