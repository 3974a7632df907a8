#pragma once
// A host written without the driver's C++ classes: interface slots called
// through raw pointers of the host's calling convention (thiscall on 32-bit
// x86: the object in ECX, the callee pops the arguments), and a registrar
// whose vtable is made of such plain functions.
#include <windows.h>

#include <cstdint>
#include <vector>

#include "host/DriverInterface.h"
#include "tests/support/SlotCall.h"
#include "tests/windows/support/ModuleFiles.h"

namespace tarvo::windows_testing {

using testing::CallSlot;

/// The host's registrar: a vtable of three plain thiscall functions.
struct RawRegistrar {
  void* const* vtable;
  std::vector<void*> accepted;
  std::vector<void*> released;
  int reservedCalls = 0;

  static int32_t TARVO_HOST_THISCALL Reserved(RawRegistrar* self, void*) {
    ++self->reservedCalls;
    return 0;
  }
  static int32_t TARVO_HOST_THISCALL Accept(RawRegistrar* self, void* driver) {
    self->accepted.push_back(driver);
    return 1;
  }
  static int32_t TARVO_HOST_THISCALL Released(RawRegistrar* self, void* driver) {
    self->released.push_back(driver);
    return 1;
  }
  static inline void* const kTable[] = {reinterpret_cast<void*>(&Reserved),
                                        reinterpret_cast<void*>(&Accept),
                                        reinterpret_cast<void*>(&Released)};
  RawRegistrar() : vtable(kTable) {}
};

struct RawReleaseRecord {
  RawRegistrar* registrar;
  void* driver;
};

/// Tarvo.hdi loaded from the program's folder, and drivers made by it.
class LoadedDriverModule {
 public:
  LoadedDriverModule() {
    module_ = LoadLibraryA((ProgramFolder() + kDriverModuleName).c_str());
    if (module_ != nullptr)
      entry_ = reinterpret_cast<ItDriverFunction>(
          reinterpret_cast<void*>(GetProcAddress(module_, kItDriverSymbol)));
  }
  ~LoadedDriverModule() {
    for (void* driver : registrar_.accepted) {
      RawReleaseRecord record{&registrar_, driver};
      if (!Released(driver)) entry_(kActionDestroy, &record);
    }
    if (module_ != nullptr) FreeLibrary(module_);
  }
  LoadedDriverModule(const LoadedDriverModule&) = delete;
  LoadedDriverModule& operator=(const LoadedDriverModule&) = delete;

  bool Loaded() const { return entry_ != nullptr; }
  ItDriverFunction entry() const { return entry_; }
  RawRegistrar& registrar() { return registrar_; }
  /// A driver that the test destroyed itself (through slot 16).
  void Forget(void* driver) { std::erase(registrar_.accepted, driver); }
  /// A new driver (null when the module refused).
  void* Create() {
    size_t before = registrar_.accepted.size();
    if (entry_ == nullptr || entry_(kActionCreate, &registrar_) != 1) return nullptr;
    return registrar_.accepted.size() == before + 1 ? registrar_.accepted.back() : nullptr;
  }

 private:
  bool Released(void* driver) const {
    for (void* gone : registrar_.released)
      if (gone == driver) return true;
    return false;
  }

  HMODULE module_ = nullptr;
  ItDriverFunction entry_ = nullptr;
  RawRegistrar registrar_;
};

}  // namespace tarvo::windows_testing
