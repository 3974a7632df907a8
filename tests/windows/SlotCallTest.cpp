// A host written without the driver's C++ classes: it calls every interface
// slot through a raw pointer of the host's calling convention (thiscall on
// 32-bit x86: the object in ECX, the callee pops the arguments) and gives the
// driver a registrar whose vtable is made of such plain functions. A driver
// built with another convention reads garbage arguments or unbalances the
// stack here.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "host/DriverInterface.h"
#include "host/LittleEndian.h"
#include "host/PaperSize.h"
#include "host/PlotContext.h"
#include "tests/support/HostFolder.h"
#include "tests/windows/support/RawHost.h"

namespace tarvo {
namespace {

using windows_testing::CallSlot;
using windows_testing::LoadedDriverModule;
using windows_testing::RawRegistrar;
using windows_testing::RawReleaseRecord;

class RawHost : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(module_.Loaded()) << GetLastError(); }
  void* Create() { return module_.Create(); }

  testing::TemporaryHome home_;
  LoadedDriverModule module_;
  ItDriverFunction entry_ = module_.entry();
  RawRegistrar& registrar_ = module_.registrar();
};

GlobalHandle SettingsBlock(uint16_t driverExtra) {
  HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 1180);
  auto* bytes = static_cast<unsigned char*>(GlobalLock(handle));
  StoreLE<uint16_t>(bytes + 38, driverExtra);
  bytes[46] = 8;  // paper size: A3
  GlobalUnlock(handle);
  return handle;
}

int16_t Short(GlobalHandle handle, size_t offset) {
  const int16_t value = LoadLE<int16_t>(static_cast<unsigned char*>(GlobalLock(handle)) + offset);
  GlobalUnlock(handle);
  return value;
}

TEST_F(RawHost, RegistrarIsCalledThroughItsOwnVtable) {
  void* driver = Create();
  ASSERT_NE(driver, nullptr);
  EXPECT_EQ(registrar_.reservedCalls, 0);

  RawReleaseRecord record{&registrar_, driver};
  EXPECT_EQ(entry_(kActionDestroy, &record), 1);
  ASSERT_EQ(registrar_.released.size(), 1u);
  EXPECT_EQ(registrar_.released[0], driver);

  RawReleaseRecord empty{&registrar_, nullptr};
  EXPECT_EQ(entry_(kActionDestroy, &empty), 1);
  ASSERT_EQ(registrar_.released.size(), 2u);
  EXPECT_EQ(registrar_.released[1], nullptr);
}

TEST_F(RawHost, EverySlotAnswersThroughARawPointer) {
  void* driver = Create();
  ASSERT_NE(driver, nullptr);

  void* out = nullptr;
  EXPECT_EQ(
      (CallSlot<int32_t, const InterfaceId*, void**>(driver, 0, &kPlotDriverInterfaceId, &out)), 1);
  EXPECT_EQ(out, driver);
  InterfaceId other = kPlotDriverInterfaceId;
  other.data1 ^= 1;
  EXPECT_EQ((CallSlot<int32_t, const InterfaceId*, void**>(driver, 0, &other, &out)), 0);

  EXPECT_STREQ((CallSlot<const char*>(driver, 1)), "VEMU Tarvo 1.0");
  for (int slot : {3, 6, 7}) EXPECT_EQ((CallSlot<int32_t, void*>(driver, slot, &out)), 1) << slot;

  // 4 and 5: a block of ours in, the driver's out.
  GlobalHandle theirs = SettingsBlock(1024);
  EXPECT_EQ((CallSlot<int32_t, GlobalHandle>(driver, 4, theirs)), 1);
  GlobalHandle copy = SettingsBlock(1024);
  static_cast<unsigned char*>(GlobalLock(copy))[46] = 0;
  GlobalUnlock(copy);
  EXPECT_EQ((CallSlot<int32_t, GlobalHandle>(driver, 5, copy)), 1);
  EXPECT_EQ(Short(copy, 46), 8);
  EXPECT_EQ((CallSlot<int32_t, GlobalHandle>(driver, 5, nullptr)), 1);
  GlobalHandle foreign = SettingsBlock(1023);
  EXPECT_EQ((CallSlot<int32_t, GlobalHandle>(driver, 4, foreign)), 0);
  for (GlobalHandle handle : {theirs, copy, foreign}) GlobalFree(handle);

  // 8 and 9: install and remove the callback table.
  PlotContext context = {};
  context.driver = static_cast<PlotDriverInterface*>(driver);
  EXPECT_EQ((CallSlot<int32_t, PlotContext*>(driver, 8, &context)), 1);
  ASSERT_NE(context.callbackTable, nullptr);
  // Once the table holds the create-job entry, installing has called it.
  if (context.callbackTable->entry[entry::kCreateJob] != nullptr) {
    EXPECT_NE(context.job, nullptr);
  }
  EXPECT_EQ((CallSlot<int32_t, PlotContext*>(driver, 9, &context)), 1);
  EXPECT_EQ(context.job, nullptr);
  for (CallbackSlot slot : context.callbackTable->entry) EXPECT_EQ(slot, nullptr);

  // 10: one default block, a real HGLOBAL with the defaults.
  GlobalHandle defaults = CallSlot<GlobalHandle>(driver, 10);
  ASSERT_NE(defaults, nullptr);
  EXPECT_EQ(CallSlot<GlobalHandle>(driver, 10), defaults);
  EXPECT_GE(GlobalSize(defaults), 1180u);
  EXPECT_EQ(Short(defaults, 38), 1024);
  EXPECT_EQ(Short(defaults, 46), 9);

  // 11 with a 16-bit code, 12 with six doubles on the stack, 13 likewise.
  using Caps = int32_t;
  const Caps papers = CallSlot<Caps, uint16_t, void*, const DevModeA*>(
      driver, 11, kCapabilityPapers, nullptr, nullptr);
  ASSERT_GT(papers, 0);
  int32_t code = 777;
  EXPECT_EQ(
      (CallSlot<int32_t, const char*, double, double, double, double, double, double,
                const int32_t*>(driver, 12, "Raw", 2100.9, 2970.0, 1.0, 2.0, 3.0, -5.7, &code)),
      1);
  ASSERT_EQ((CallSlot<Caps, uint16_t, void*, const DevModeA*>(driver, 11, kCapabilityPapers,
                                                              nullptr, nullptr)),
            papers + 1);
  std::vector<PaperSize> list(papers + 1);
  CallSlot<Caps, uint16_t, void*, const DevModeA*>(driver, 11, kCapabilityPapers, list.data(),
                                                   nullptr);
  const PaperSize& added = list.back();
  EXPECT_EQ(added.code, 777);
  EXPECT_STREQ(added.name, "Raw");
  EXPECT_EQ(added.width, 2100);
  EXPECT_EQ(added.height, 2970);
  EXPECT_EQ(added.left, 1);
  EXPECT_EQ(added.right, 2);
  EXPECT_EQ(added.top, 3);
  EXPECT_EQ(added.bottom, -5);
  EXPECT_EQ((CallSlot<int32_t, const char*, double, double, double, double, double, double,
                      const int32_t*>(driver, 13, "Own", 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, nullptr)),
            1);

  EXPECT_EQ((CallSlot<int32_t, void*>(driver, 14, &out)), 0);
  EXPECT_EQ((CallSlot<int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                      int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t>(
                driver, 15, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14)),
            0);

  // 16: destroy and free; the result is the object's address.
  EXPECT_EQ((CallSlot<void*, uint32_t>(driver, 16, 1u)), driver);
  module_.Forget(driver);
}

}  // namespace
}  // namespace tarvo
