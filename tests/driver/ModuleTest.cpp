#include <gtest/gtest.h>

#include <new>

#include "driver/PlotDriver.h"
#include "tests/driver/DriverTestSupport.h"


namespace {
// Lets a test refuse the driver's allocation (it is made with nothrow new).
bool refuseNothrowAllocation = false;
}  // namespace

// Pairs with the ordinary operator delete, as the standard nothrow form does.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (refuseNothrowAllocation) return nullptr;
  try {
    return ::operator new(size);
  } catch (...) {
    return nullptr;
  }
}

namespace tarvo {
namespace {

using testing::RecordingRegistrar;
using testing::TemporaryHome;

// The real module, loaded as a host loads it.
int32_t IT_Driver(int32_t action, void* argument) {
  return testing::LoadedModuleEntry()(action, argument);
}

TEST(Module, CreateHandsOneNamedDriverToTheRegistrar) {
  TemporaryHome home;
  RecordingRegistrar registrar;
  ASSERT_EQ(IT_Driver(kActionCreate, static_cast<HostRegistrar*>(&registrar)), 1);
  ASSERT_EQ(registrar.accepted.size(), 1u);
  ASSERT_NE(registrar.accepted[0], nullptr);
  EXPECT_STREQ(registrar.accepted[0]->GetDeviceName(), "VEMU Tarvo 1.0");
  EXPECT_EQ(registrar.reservedCalls, 0);
  EXPECT_TRUE(registrar.released.empty());

  ASSERT_EQ(IT_Driver(kActionCreate, static_cast<HostRegistrar*>(&registrar)), 1);
  ASSERT_EQ(registrar.accepted.size(), 2u);
  EXPECT_NE(registrar.accepted[0], registrar.accepted[1]);

  for (PlotDriverInterface* driver : registrar.accepted) {
    ReleaseRecord record{&registrar, driver};
    EXPECT_EQ(IT_Driver(kActionDestroy, &record), 1);
  }
  EXPECT_EQ(registrar.released, registrar.accepted);
}

TEST(Module, DestroyWithoutDriverStillNotifies) {
  RecordingRegistrar registrar;
  ReleaseRecord record{&registrar, nullptr};
  EXPECT_EQ(IT_Driver(kActionDestroy, &record), 1);
  ASSERT_EQ(registrar.released.size(), 1u);
  EXPECT_EQ(registrar.released[0], nullptr);
}

TEST(Module, NullArgumentsAndOtherActions) {
  EXPECT_EQ(IT_Driver(kActionCreate, nullptr), 0);
  EXPECT_EQ(IT_Driver(kActionDestroy, nullptr), 0);
  // Other actions must not touch the argument: an invalid address shows it.
  void* poison = reinterpret_cast<void*>(uintptr_t{0x10});
  for (int32_t action : {0, 1, 4, 5, 100, -1, -2, INT32_MIN, INT32_MAX})
    EXPECT_EQ(IT_Driver(action, poison), 1) << action;
}

TEST(Module, CreateWithoutMemoryReturnsZeroAndCallsNothing) {
#if defined(_WIN32)
  GTEST_SKIP() << "a DLL keeps its own operator new; a program cannot replace it there";
#endif
  TemporaryHome home;
  RecordingRegistrar registrar;
  refuseNothrowAllocation = true;
  int32_t result = IT_Driver(kActionCreate, static_cast<HostRegistrar*>(&registrar));
  refuseNothrowAllocation = false;
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(registrar.accepted.empty());
}

}  // namespace
}  // namespace tarvo
