#pragma once
// Shared pieces of the driver tests: a recording registrar, a temporary host
// folder, slot calls through the raw vtable as a host makes them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "host/DriverInterface.h"

#include "platform/DynamicLibrary.h"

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

/// A fresh, empty host folder for the duration of a test.
class TemporaryHome {
 public:
  TemporaryHome() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tarvo-home-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
    setenv("TARVO_HOME", path_.c_str(), 1);
  }
  ~TemporaryHome() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
    unsetenv("TARVO_HOME");
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

/// The function in slot `slot` of the object's vtable, typed as the host
/// calls it: the object first, then the slot's arguments.
#if defined(_WIN32) && defined(__i386__)
#  define TARVO_SLOT_CALL __attribute__((thiscall))  // the host's member-call convention
#else
#  define TARVO_SLOT_CALL
#endif
template <class Result, class... Args>
Result CallSlot(void* object, int slot, Args... args) {
  using Function = Result(TARVO_SLOT_CALL*)(void*, Args...);
  void** vtable = *static_cast<void***>(object);
  return reinterpret_cast<Function>(vtable[slot])(object, args...);
}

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
