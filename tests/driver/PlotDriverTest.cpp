/*
 * Checks the driver object from two sides: as a host sees it, through numbered slots of an object
 * made by the loaded module, and from inside, through the fields of an object made directly. The
 * fixture creates a driver through the module's entry function, which hands it to the recording
 * registrar, and gives it back through the same entry. Settings pass between test and driver as
 * global memory blocks of 1180 bytes, read here by byte offset so that the layout itself is
 * tested. A temporary host folder has to exist before either kind of driver is made, because the
 * driver takes its paper file path from it at construction.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "driver/PlotDriver.h"
#include "driver/entries/ModuleDriver.h"
#include "host/HostLibrary.h"
#include "host/LittleEndian.h"
#include "platform/GlobalMemory.h"
#include "tests/driver/DriverTestSupport.h"

namespace tarvo {
namespace {

using testing::CallSlot;
using testing::LoadedModuleEntry;
using testing::RecordingRegistrar;
using testing::TemporaryHome;

// Fields are read from raw bytes in little-endian order, so neither the alignment nor the byte
// order of the machine matters.
uint32_t Read32(const unsigned char* block, size_t offset) {
  return LoadLE<uint32_t>(block + offset);
}
uint16_t Read16(const unsigned char* block, size_t offset) {
  return LoadLE<uint16_t>(block + offset);
}

/// A driver made by the real module, destroyed through it again.
class ModuleDriver : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(LoadedModuleEntry(), nullptr);
    // The entry takes a void pointer, so the registrar is first converted to the interface type
    // the module will read it as; a plain void conversion would skip any base adjustment.
    ASSERT_EQ(LoadedModuleEntry()(kActionCreate, static_cast<HostRegistrar*>(&registrar_)), 1);
    driver_ = registrar_.accepted.at(0);
  }
  void TearDown() override {
    // Runs before the members are destroyed, so the registrar and the host folder still exist
    // while the module releases the driver.
    ReleaseRecord record{&registrar_, driver_};
    LoadedModuleEntry()(kActionDestroy, &record);
  }

  TemporaryHome home_;
  RecordingRegistrar registrar_;
  PlotDriverInterface* driver_ = nullptr;
};

TEST_F(ModuleDriver, SlotsAnswerByPosition) {
  void* out = nullptr;
  EXPECT_EQ((CallSlot<int32_t>(driver_, 0, &kPlotDriverInterfaceId, &out)), 1);
  EXPECT_EQ(out, driver_);
  // A null output pointer is accepted: the slot then only answers whether the interface is known.
  EXPECT_EQ((CallSlot<int32_t>(driver_, 0, &kPlotDriverInterfaceId, static_cast<void**>(nullptr))), 1);

  InterfaceId other = kPlotDriverInterfaceId;
  // One flipped bit in the last byte makes a different id, so a comparison that stops early would
  // be caught.
  other.data4[7] ^= 1;
  // Starts with a recognisable address, so that a refused request can be shown to leave the output
  // alone.
  void* untouched = &other;
  EXPECT_EQ((CallSlot<int32_t>(driver_, 0, &other, &untouched)), 0);
  EXPECT_EQ(untouched, &other);

  EXPECT_STREQ(CallSlot<const char*>(driver_, 1), "VEMU Tarvo 1.0");
  for (int slot : {3, 6, 7}) EXPECT_EQ((CallSlot<int32_t>(driver_, slot, &out)), 1) << slot;
  EXPECT_EQ((CallSlot<int32_t>(driver_, 14, &out)), 0);
  EXPECT_EQ((CallSlot<int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                      int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t>(
                driver_, 15, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14)),
            0);

  // Slot 11 forwards to the host library with the driver's paper file.
  std::string paperFile = std::string(VemuGetAppFullPath()) + kPaperFileSuffix;
  int32_t papers = HT_DefaultDeviceCapabilities(kCapabilityPapers, nullptr, nullptr,
                                                paperFile.c_str());
  // Keeps the comparison below from passing merely because both calls answered 0.
  EXPECT_GT(papers, 0);
  // The argument types are spelled out because a bare nullptr would be deduced as its own type and
  // not as the pointers the slot takes.
  EXPECT_EQ((CallSlot<int32_t, uint16_t, void*, const DevModeA*>(driver_, 11, kCapabilityPapers,
                                                                  nullptr, nullptr)),
            papers);
}

TEST_F(ModuleDriver, DefaultSettingsBlockHoldsTheDefaultsAtTheirOffsets) {
  GlobalHandle handle = CallSlot<GlobalHandle>(driver_, 10);
  ASSERT_NE(handle, nullptr);
  // The second request gives the same handle, so the block belongs to the driver and is not freed
  // by this test.
  EXPECT_EQ(CallSlot<GlobalHandle>(driver_, 10), handle);
  // 1180 is the head of 156 bytes plus the driver extra of 1024, the two sizes stored at offsets
  // 36 and 38.
  ASSERT_EQ(platform::GlobalBlockSize(handle), 1180u);
  platform::GlobalLock lock(handle);
  const auto* b = static_cast<const unsigned char*>(lock.data());

  EXPECT_EQ(std::memcmp(b, "Tarv", 4), 0);
  for (int i = 4; i < 32; ++i) EXPECT_EQ(b[i], 0) << i;
  // One expected value at a byte offset; bytes is 2 or 4 and chooses the reader below.
  struct Field {
    size_t offset;
    int bytes;
    uint32_t value;
  } const fields[] = {
      {32, 2, 1},     {34, 2, 1},     {36, 2, 156},   {38, 2, 1024},      {40, 4, 0x123},
      {44, 2, 1},     {46, 2, 9},     {48, 2, 2970},  {50, 2, 2100},      {52, 2, 100},
      {58, 2, 2540},  {60, 2, 2},     {62, 2, 1},     {64, 2, 2540},      {66, 2, 1},
      {68, 2, 0},     {102, 2, 0},    {104, 4, 0},    {344, 4, 256},      {348, 4, 9},
      {352, 4, 2100}, {356, 4, 2970}, {360, 4, 58},   {364, 4, 178},      {368, 4, 58},
      {372, 4, 178},  {376, 4, 0},    {388, 4, 0x00FFFFFF}, {392, 4, 0},  {396, 4, 2540},
      {404, 4, 32},   {428, 4, 0},    {432, 4, 0},    {436, 4, 0},        {448, 4, 0},
  };
  for (const Field& f : fields) {
    uint32_t actual = f.bytes == 2 ? Read16(b, f.offset) : Read32(b, f.offset);
    EXPECT_EQ(actual, f.value) << "offset " << f.offset;
  }
  // Six bytes are compared so that the terminating zero is included.
  EXPECT_EQ(std::memcmp(b + 312, "Tarvo\0", 6), 0);
  // Everything not listed is zero: the applied head among it.
  std::vector<bool> listed(1180, false);
  // Marks each byte already checked: the name field, the string at 312 and the listed fields. Any
  // other byte that is not zero, padding included, then fails with its offset.
  for (int i = 0; i < 32; ++i) listed[i] = true;
  for (int i = 312; i < 318; ++i) listed[i] = true;
  for (const Field& f : fields)
    for (int i = 0; i < f.bytes; ++i) listed[f.offset + i] = true;
  for (size_t i = 0; i < 1180; ++i) {
    if (!listed[i]) {
      EXPECT_EQ(b[i], 0) << "offset " << i;
    }
  }
}

TEST_F(ModuleDriver, SettingsTravelThroughHandles) {
  GlobalHandle defaults = CallSlot<GlobalHandle>(driver_, 10);
  GlobalHandle block = platform::GlobalAllocate(1180);
  {
    // The locks end with this scope, so the lock count of 0 checked after the slot call shows that
    // the driver released its own lock too.
    platform::GlobalLock from(defaults), to(block);
    std::memcpy(to.data(), from.data(), 1180);
    auto* bytes = static_cast<unsigned char*>(to.data());
    bytes[46] = 8;                      // paper A3
    bytes[1179] = 0x5A;                 // the last byte travels too
  }
  EXPECT_EQ((CallSlot<int32_t>(driver_, 4, block)), 1);
  EXPECT_EQ(platform::GlobalLockCount(block), 0);

  GlobalHandle back = platform::GlobalAllocate(1180);
  {
    platform::GlobalLock lock(back);
    // Slot 5 checks the driver-extra size in the receiving block before writing, so the caller has
    // to fill it in first; 0x0400 is stored low byte first.
    static_cast<unsigned char*>(lock.data())[38] = 0x00;  // driver extra 1024 = 0x0400
    static_cast<unsigned char*>(lock.data())[39] = 0x04;
  }
  EXPECT_EQ((CallSlot<int32_t>(driver_, 5, back)), 1);
  {
    platform::GlobalLock a(block), b(back);
    EXPECT_EQ(std::memcmp(a.data(), b.data(), 1180), 0);
  }
  // Without a block slot 5 still answers 1, unlike slot 4, which refuses null further down.
  EXPECT_EQ((CallSlot<int32_t>(driver_, 5, static_cast<GlobalHandle>(nullptr))), 1);

  // Another driver-extra size is refused in both directions, nothing changes.
  {
    platform::GlobalLock lock(block);
    auto* bytes = static_cast<unsigned char*>(lock.data());
    bytes[38] = 0xFF;  // 1023
    bytes[39] = 0x03;
    // A marker that differs from the 8 held by the driver: after the refusals the driver must
    // still give 8 and this block must still hold 11.
    bytes[46] = 11;
  }
  EXPECT_EQ((CallSlot<int32_t>(driver_, 4, block)), 0);
  EXPECT_EQ((CallSlot<int32_t>(driver_, 5, block)), 0);
  EXPECT_EQ((CallSlot<int32_t>(driver_, 5, back)), 1);
  {
    platform::GlobalLock lock(back);
    EXPECT_EQ(static_cast<unsigned char*>(lock.data())[46], 8);
  }
  {
    platform::GlobalLock lock(block);
    EXPECT_EQ(static_cast<unsigned char*>(lock.data())[46], 11);
  }

  // Handles that are not blocks of ours, or too small, are refused.
  GlobalHandle freed = platform::GlobalAllocate(1180);
  platform::GlobalFreeBlock(freed);
  // 40 bytes just cover the driver-extra field at 38 and 39, but fall far short of the 1180 a copy
  // would touch.
  GlobalHandle small = platform::GlobalAllocate(40);
  for (GlobalHandle bad : {freed, small, reinterpret_cast<GlobalHandle>(0x77),
                           static_cast<GlobalHandle>(nullptr)}) {
    EXPECT_EQ((CallSlot<int32_t>(driver_, 4, bad)), 0);
    // Null is left out here because slot 5 accepts it.
    if (bad != nullptr) {
      EXPECT_EQ((CallSlot<int32_t>(driver_, 5, bad)), 0);
    }
  }
  // The freed handle is not in this list, as it was released above.
  for (GlobalHandle h : {block, back, small}) platform::GlobalFreeBlock(h);
}

TEST_F(ModuleDriver, AddPaperAppendsToThePaperFile) {
  std::string paperFile = std::string(VemuGetAppFullPath()) + kPaperFileSuffix;
  PaperSize three[3] = {};
  for (int i = 0; i < 3; ++i) {
    three[i].code = 100 + i;
    std::snprintf(three[i].name, sizeof three[i].name, "Paper %d", i);
    three[i].width = 1000 + i;
    three[i].height = 2000 + i;
  }
  // Three known papers are written first, so the test can tell appending from replacing or
  // reordering.
  ASSERT_NE(HT_WritePaperFile(paperFile.c_str(), three, 3), 0);

  int32_t code = 777;
  // The doubles are width, height, left, right, top and bottom. They are stored as integers cut
  // toward zero: 2100.9 becomes 2100 and -5.7 becomes -5.
  EXPECT_EQ((CallSlot<int32_t, const char*, double, double, double, double, double, double,
                      const int32_t*>(driver_, 12, "Plan sheet", 2100.9, 2970.2, 10.5, -5.7,
                                      20.0, 30.99, &code)),
            1);
  // With no output array the call only counts. Asserting 4 here ensures that the next call fits
  // the array of four.
  ASSERT_EQ(HT_DefaultDeviceCapabilities(kCapabilityPapers, nullptr, nullptr, paperFile.c_str()),
            4);
  PaperSize papers[4];
  ASSERT_EQ(HT_DefaultDeviceCapabilities(kCapabilityPapers, papers, nullptr, paperFile.c_str()),
            4);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(papers[i].code, 100 + i);
  const PaperSize& added = papers[3];
  EXPECT_EQ(added.code, 777);
  EXPECT_STREQ(added.name, "Plan sheet");
  EXPECT_EQ(added.width, 2100);
  EXPECT_EQ(added.height, 2970);
  EXPECT_EQ(added.left, 10);
  EXPECT_EQ(added.right, -5);
  EXPECT_EQ(added.top, 20);
  EXPECT_EQ(added.bottom, 30);
}

/// The driver object itself, for the fields the host cannot see.
struct OwnedDriver {
  // The qualified name is needed: within this namespace the plain name means the test fixture
  // above, not the driver class.
  OwnedDriver() : driver(new tarvo::ModuleDriver) {}
  // Ends the driver through its own Destroy and not with delete, as PlotSession does.
  ~OwnedDriver() { driver->Destroy(1); }
  PlotDriver* driver;
};

TEST(PlotDriver, ConstructionFollowsTheHostFolder) {
  TemporaryHome home;
  // Must come after the temporary home, whose path the constructor reads.
  OwnedDriver owned;
  EXPECT_EQ(owned.driver->deviceName, "VEMU Tarvo 1.0");
  // The path is joined with backslashes on each platform, so a plain string is compared and not a
  // filesystem path.
  EXPECT_EQ(owned.driver->paperFilePath, home.path().string() + "\\paper\\TarvoPaper.per");
  // No settings block exists yet, although slot 10 hands out one when asked.
  EXPECT_EQ(owned.driver->defaultSettingsHandle, nullptr);
  EXPECT_EQ(owned.driver->hostContext, nullptr);
  PaperSize zero = {};
  EXPECT_EQ(std::memcmp(&owned.driver->customPaper, &zero, sizeof zero), 0);
  for (CallbackSlot slot : owned.driver->callbacks.entry) EXPECT_EQ(slot, nullptr);
}

TEST(PlotDriver, CustomPaperTruncatesSaturatesAndCutsNames) {
  TemporaryHome home;
  OwnedDriver owned;
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Values past the int32_t range go to the nearest limit and NaN to 0. A direct cast of such
  // doubles would be undefined in C++, so the order of check and cast matters: 3e9 must give
  // 2147483647.
  struct Case {
    double value;
    int32_t stored;
  } const cases[] = {
      {2100.9, 2100}, {-5.7, -5},           {0.0, 0},
      {-0.9, 0},      {3e9, INT32_MAX},     {-3e9, INT32_MIN},
      {inf, INT32_MAX}, {-inf, INT32_MIN},  {nan, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(owned.driver->SetCustomPaper("x", c.value, c.value, c.value, c.value, c.value,
                                           c.value, nullptr),
              1);
    const PaperSize& p = owned.driver->customPaper;
    // A null code pointer stores code 0, the code that selects the custom paper in the head.
    EXPECT_EQ(p.code, 0);
    for (int32_t field : {p.width, p.height, p.left, p.right, p.top, p.bottom})
      EXPECT_EQ(field, c.stored) << c.value;
  }

  std::string longName(100, 'n');
  owned.driver->SetCustomPaper(longName.c_str(), 1, 1, 1, 1, 1, 1, nullptr);
  // The name is cut at 63 characters, so that it still ends with a zero; a null name is stored as
  // an empty one.
  EXPECT_EQ(std::string(owned.driver->customPaper.name), std::string(63, 'n'));
  owned.driver->SetCustomPaper(nullptr, 1, 1, 1, 1, 1, 1, nullptr);
  EXPECT_STREQ(owned.driver->customPaper.name, "");
}

}  // namespace
}  // namespace tarvo
