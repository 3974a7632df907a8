/*
 * Keeps the driver's settings and paper data and answers the host's calls about them. Settings
 * travel as one whole block between this object and global memory, and are accepted only when size
 * and driver-extra length agree. Papers live in a file that the host library reads and writes,
 * while the custom paper stays in memory. Failure reads as 0 or null.
 */
#include "driver/PlotDriver.h"

#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "driver/Guarded.h"
#include "host/HostLibrary.h"
#include "host/Saturate.h"
#include "platform/GlobalMemory.h"

namespace tarvo {
namespace {

bool SameInterface(const InterfaceId& a, const InterfaceId& b) {
  return std::memcmp(&a, &b, sizeof(InterfaceId)) == 0;
}

/// A paper record from the host's values; names beyond the record's 63 bytes
/// are cut, a null name is empty.
PaperSize MakePaper(int32_t code, const char* name, double width, double height, double left,
                    double right, double top, double bottom) {
  // Zeroing the record first also supplies the name's terminator, since at most one byte less than
  // the field is copied.
  PaperSize paper = {};
  paper.code = code;
  if (name != nullptr) {
    size_t length = strnlen(name, sizeof paper.name - 1);
    std::memcpy(paper.name, name, length);
  }
  paper.width = TruncateToInt32(width);
  paper.height = TruncateToInt32(height);
  paper.left = TruncateToInt32(left);
  paper.right = TruncateToInt32(right);
  paper.top = TruncateToInt32(top);
  paper.bottom = TruncateToInt32(bottom);
  return paper;
}

}  // namespace

// The settings are cleared before the defaults go in, so bytes the defaults do not set are zero
// too; the block is later compared and copied as raw memory. Without a host folder the paper path
// is the bare suffix.
PlotDriver::PlotDriver() : deviceName(kDeviceName) {
  const char* folder = VemuGetAppFullPath();
  paperFilePath = std::string(folder != nullptr ? folder : "") + kPaperFileSuffix;
  std::memset(&settings, 0, sizeof settings);
  FillDefaultSettings(settings);
}

// The defaults block stays the driver's even after the host has received its handle, so that
// handle ends with the driver.
PlotDriver::~PlotDriver() {
  if (defaultSettingsHandle != nullptr) platform::GlobalFreeBlock(defaultSettingsHandle);
}

// Every slot runs through the boundary guard: the host reads the slot's
// failure result, never an exception.

int32_t PlotDriver::GetInterface(const InterfaceId* id, void** out) noexcept {
  // A null `out` is allowed and merely asks whether the interface is supported. On an unknown id
  // `*out` is left unchanged.
  return Guarded(0, [&] {
    if (id == nullptr || !SameInterface(*id, kPlotDriverInterfaceId)) return 0;
    if (out != nullptr) *out = this;
    return 1;
  });
}

// The pointer leads into the driver's own string: it holds only while the driver lives and the
// name is not changed.
const char* PlotDriver::GetDeviceName() noexcept {
  return Guarded(nullptr, [&] { return deviceName.c_str(); });
}

// The reserved slots give fixed answers, 1 for 3, 6 and 7 and 0 for 14 and 15, and touch neither
// arguments nor state.
int32_t PlotDriver::Reserved3(void*) noexcept {
  return Guarded(0, [] { return 1; });
}
int32_t PlotDriver::Reserved6(void*) noexcept {
  return Guarded(0, [] { return 1; });
}
int32_t PlotDriver::Reserved7(void*) noexcept {
  return Guarded(0, [] { return 1; });
}
int32_t PlotDriver::Reserved14(void*) noexcept {
  return Guarded(0, [] { return 0; });
}
int32_t PlotDriver::Reserved15(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                               int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                               int32_t) noexcept {
  return Guarded(0, [] { return 0; });
}

// Replaces the current settings completely or not at all. The applied head and the margins are
// part of the block, so the paper geometry worked out earlier for it comes along.
int32_t PlotDriver::SettingsFromHandle(GlobalHandle handle) noexcept {
  return Guarded(0, [&] {
    platform::GlobalLock lock(handle);
    if (!lock) return 0;
    // A block shorter than ours would be read past its end.
    if (platform::GlobalBlockSize(handle) < sizeof(DriverSettings)) return 0;
    const auto* block = static_cast<const DriverSettings*>(lock.data());
    if (block->head.dmDriverExtra != settings.head.dmDriverExtra) return 0;
    std::memcpy(&settings, block, sizeof settings);
    return 1;
  });
}

// A null handle counts as success with nothing written. Otherwise the block must already carry a
// matching driver-extra length, so a blank block is refused unless that length is 0.
int32_t PlotDriver::SettingsToHandle(GlobalHandle handle) noexcept {
  return Guarded(0, [&] {
    if (handle == nullptr) return 1;
    platform::GlobalLock lock(handle);
    if (!lock) return 0;
    if (platform::GlobalBlockSize(handle) < sizeof(DriverSettings)) return 0;
    auto* block = static_cast<DriverSettings*>(lock.data());
    if (block->head.dmDriverExtra != settings.head.dmDriverExtra) return 0;
    std::memcpy(block, &settings, sizeof settings);
    return 1;
  });
}

// Allocated on first use and then kept: later calls return the same handle without refilling it.
// It holds the defaults, not the current settings. A failed attempt stores nothing, so the next
// call starts over.
GlobalHandle PlotDriver::GetDefaultSettingsHandle() noexcept {
  return Guarded(nullptr, [&]() -> GlobalHandle {
    if (defaultSettingsHandle != nullptr) return defaultSettingsHandle;
    GlobalHandle handle = platform::GlobalAllocate(sizeof(DriverSettings));
    if (handle == nullptr) return nullptr;
    {
      // The inner scope ends the lock before the handle is stored and returned.
      platform::GlobalLock lock(handle);
      if (!lock) {
        platform::GlobalFreeBlock(handle);
        return nullptr;
      }
      FillDefaultSettings(*static_cast<DriverSettings*>(lock.data()));
    }
    defaultSettingsHandle = handle;
    return handle;
  });
}

// With a null output, callers here use the papers capability to learn the count, then call again
// with a buffer of that many records.
int32_t PlotDriver::DeviceCapabilities(uint16_t capability, void* output,
                                       const DevModeA* devMode) noexcept {
  return Guarded(0, [&] {
    return HT_DefaultDeviceCapabilities(capability, output, devMode, paperFilePath.c_str());
  });
}

// Reads the whole list, appends one paper and writes the whole list back. Codes are not compared
// with those present; a lookup that stops at the first match finds the older entry.
int32_t PlotDriver::AddPaper(const char* name, double width, double height, double left,
                             double right, double top, double bottom,
                             const int32_t* code) noexcept {
  return Guarded(0, [&] {
    // Through our own slot, as the host would see it.
    int32_t count = DeviceCapabilities(kCapabilityPapers, nullptr, nullptr);
    if (count < 0) count = 0;
    // One slot more than the list: with 3 papers, 0 to 2 are read, the new one goes to 3 and 4 are
    // written. If the memory is lacking, the guard answers 0 before the file is touched.
    std::vector<PaperSize> papers(static_cast<size_t>(count) + 1);
    if (count > 0) {
      int32_t filled = DeviceCapabilities(kCapabilityPapers, papers.data(), nullptr);
      // A list that changed between the two calls is not written back half read.
      if (filled != count) return 0;
    }
    papers[count] =
        MakePaper(code != nullptr ? *code : 0, name, width, height, left, right, top, bottom);
    return HT_WritePaperFile(paperFilePath.c_str(), papers.data(), count + 1) != 0 ? 1 : 0;
  });
}

// Kept in this object only, with code 0, the paper size that selects the custom paper. The host's
// code argument is ignored.
int32_t PlotDriver::SetCustomPaper(const char* name, double width, double height, double left,
                                   double right, double top, double bottom,
                                   const int32_t*) noexcept {
  return Guarded(0, [&] {
    customPaper = MakePaper(0, name, width, height, left, right, top, bottom);
    return 1;
  });
}

}  // namespace tarvo
