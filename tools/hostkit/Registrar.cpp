#include "tools/hostkit/Registrar.h"

namespace tarvo::hostkit {

int32_t Registrar::Accept(PlotDriverInterface* driver) {
  ++acceptCount_;
  driver_ = driver;
  return 1;
}

int32_t Registrar::Released(PlotDriverInterface* driver) {
  ++releaseCount_;
  // The object is gone: the pointer is only compared.
  if (driver == driver_) driver_ = nullptr;
  return 1;
}

}  // namespace tarvo::hostkit
