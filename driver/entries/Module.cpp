// The module entry: IT_Driver creates and destroys driver objects. Nothing
// leaves it as an exception; the host only ever sees result codes.
#include <new>

#include "driver/Guarded.h"
#include "driver/entries/ModuleDriver.h"
#include "host/DriverInterface.h"

#if defined(_WIN32)
#define TARVO_MODULE_EXPORT
#else
#define TARVO_MODULE_EXPORT __attribute__((visibility("default")))
#endif

extern "C" TARVO_MODULE_EXPORT int32_t IT_Driver(int32_t action, void* argument) {
  using namespace tarvo;
  return Guarded(0, [&] {
    if (action == kActionCreate) {
      if (argument == nullptr) return 0;
      auto* registrar = static_cast<HostRegistrar*>(argument);
      // Without memory there is no driver, and the registrar never sees a null one.
      PlotDriver* driver = new (std::nothrow) ModuleDriver;
      if (driver == nullptr) return 0;
      registrar->Accept(driver);
      return 1;
    }
    if (action == kActionDestroy) {
      if (argument == nullptr) return 0;
      auto* record = static_cast<ReleaseRecord*>(argument);
      PlotDriverInterface* driver = record->driver;
      if (driver != nullptr) driver->Destroy(1);
      record->registrar->Released(driver);
      return 1;
    }
    return 1;
  });
}
