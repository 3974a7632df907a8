// A settings block from the host (slot 4) over a paper list and a custom
// paper of the input's choosing, then the refresh and capability queries.
// Checked against a model written from the block's and the capability
// table's definitions: the copy in and out takes exactly the blocks of the
// right driver-extra size and leaves everything unchanged otherwise; the
// refresh changes exactly the fields it should; every capability answer is
// the table's value in wrapping 32-bit arithmetic; the default block is the
// defaults and the same handle every time.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "driver/DriverSettings.h"
#include "driver/PlotDriver.h"
#include "driver/entries/ModuleDriver.h"
#include "fuzz/FuzzSupport.h"
#include "host/HostLibrary.h"
#include "host/LittleEndian.h"
#include "host/PlotContext.h"
#include "platform/GlobalMemory.h"

namespace {

using namespace tarvo;

// Every whole-block copy, comparison and size test below uses this one length, so a field added to
// DriverSettings is covered without further edits.
constexpr size_t kBlockBytes = sizeof(DriverSettings);

// Built once, on the first input, before any driver exists: TARVO_HOME has to be set by the time a
// driver works out its paper file path. The backslashes in paperFile are deliberate, as the target
// compares this string with driver->paperFilePath character for character.
struct Home {
  Home() {
    folder = fuzz::ScratchFolder() + "/settings-home";
    setenv("TARVO_HOME", folder.c_str(), 1);
    paperFile = folder + "\\paper\\TarvoPaper.per";
  }
  std::string folder;
  std::string paperFile;
};

// Settings are compared as raw bytes, so the block is zeroed before filling: padding, or a field
// FillDefaultSettings leaves alone, would otherwise hold stray stack contents and make equal
// settings look different.
const DriverSettings& Defaults() {
  static const DriverSettings defaults = [] {
    DriverSettings settings;
    std::memset(&settings, 0, sizeof settings);
    FillDefaultSettings(settings);
    return settings;
  }();
  return defaults;
}

bool SameBytes(const void* a, const void* b) { return std::memcmp(a, b, kBlockBytes) == 0; }

// Models the double to 32-bit conversion: NaN gives 0, values out of range stick at the nearest
// limit, and the rest lose their fraction toward zero, so -3.9 gives -3 and 1e300 gives
// 2147483647. The range tests must come before the cast, which is undefined for a value that does
// not fit.
int32_t Truncated(double value) {
  if (!(value == value)) return 0;
  if (value >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (value <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(std::trunc(value));
}

// Signed overflow is undefined in C++, so Sub and Mul work in unsigned, where it wraps modulo
// 2^32. Mul(100000, 100000) is 10000000000 - 2 * 4294967296 = 1410065408.
int32_t Sub(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
int32_t Mul(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

// Predicts RefreshPaperGeometry. An unchanged head means there is nothing to do; a paper code that
// is not in the list changes nothing either, and leaves appliedHead as it was, so the next call
// searches again.
void ModelRefresh(DriverSettings& s, const PaperSize& custom, const std::vector<PaperSize>& list) {
  if (std::memcmp(&s.head, &s.appliedHead, sizeof s.head) == 0) return;
  // Code 0 stands for the custom paper. Only the margins move, turned a quarter whatever the
  // orientation; paperWidth and paperHeight stay, since ModelCapability takes the custom size from
  // the head. appliedHead is not updated, so a later call may come here again, with the same
  // result.
  if (s.head.dmPaperSize == 0) {
    s.leftMargin = custom.top;
    s.topMargin = custom.right;
    s.rightMargin = custom.bottom;
    s.bottomMargin = custom.left;
    return;
  }
  // The first record with the code wins; later duplicates are never reached. In landscape, a 2100
  // by 2970 paper with top 10, right 20, bottom 30 and left 40 becomes 2970 by 2100 with left
  // margin 10, top 20, right 30 and bottom 40.
  for (const PaperSize& p : list) {
    if (p.code != s.head.dmPaperSize) continue;
    const bool landscape = s.head.dmOrientation == 2;
    s.paperWidth = landscape ? p.height : p.width;
    s.paperHeight = landscape ? p.width : p.height;
    s.leftMargin = landscape ? p.top : p.left;
    s.rightMargin = landscape ? p.bottom : p.right;
    s.topMargin = landscape ? p.right : p.top;
    s.bottomMargin = landscape ? p.left : p.bottom;
    s.appliedPaperCode = p.code;
    std::memcpy(&s.appliedHead, &s.head, sizeof s.head);
    return;
  }
}

// Expects settings that ModelRefresh has already brought up to date. A negative index turns into a
// large unsigned one and so answers 0 like any other unlisted index.
int32_t ModelCapability(const DriverSettings& s, int32_t signedIndex) {
  const uint32_t index = static_cast<uint32_t>(signedIndex);
  const int32_t r = s.resolution > 0 ? s.resolution : 2540;
  const bool custom = s.head.dmPaperSize == 0;
  const int32_t w = custom ? s.head.dmPaperWidth : s.paperWidth;
  const int32_t h = custom ? s.head.dmPaperLength : s.paperHeight;
  const int32_t printableW = Sub(Sub(w, s.rightMargin), s.leftMargin);
  const int32_t printableH = Sub(Sub(h, s.bottomMargin), s.topMargin);
  switch (index) {
    case 0:
      return 1;
    case 2:
      return 511;
    case 4:
      return printableW / 10;
    case 6:
      return printableH / 10;
    case 8:
      // Multiply first, wrap, then divide toward zero; another order would round or overflow
      // differently. With w 2100, both side margins 50 and r 2540, printableW is 2000: index 4
      // answers 200 and index 8 answers 2000 * 2540 / 254 = 20000.
      return Mul(printableW, r) / 254;
    case 10:
      return Mul(printableH, r) / 254;
    case 12:
      return 32;
    case 14:
      return 3;
    case 16:
    case 18:
    case 22:
    case 24:
      return 255;
    case 36:
      return 1;
    case 88:
      return r;
    case 90:
      // dmYResolution counts for this answer alone; the vertical sizes at 10, 111 and 113 are
      // still scaled by r.
      return s.head.dmYResolution > 0 ? s.head.dmYResolution : r;
    case 110:
      return Mul(w, r) / 254;
    case 111:
      return Mul(h, r) / 254;
    case 112:
      return Mul(s.leftMargin, r) / 254;
    case 113:
      return Mul(s.topMargin, r) / 254;
    default:
      return 0;
  }
}

// Codes run from -11 to 11, 0 included. Names are mapped to capital letters, so no zero byte falls
// inside one and the zeroed record ends it. The sizes are raw 32-bit values, which is what drives
// the capability arithmetic into wrapping.
PaperSize TakePaper(fuzz::FuzzInput& in) {
  PaperSize paper{};
  // Small codes, so that the settings' paper code often finds its record.
  paper.code = static_cast<int8_t>(in.Take<uint8_t>()) % 12;
  std::string_view name = in.Bytes(in.Below(8));
  for (size_t i = 0; i < name.size(); ++i) {
    paper.name[i] = static_cast<char>('A' + static_cast<uint8_t>(name[i]) % 26);
  }
  for (int32_t* field :
       {&paper.width, &paper.height, &paper.top, &paper.bottom, &paper.left, &paper.right}) {
    *field = in.Take<int32_t>();
  }
  return paper;
}

// Asks twice: a null buffer yields the count, then the filled buffer must report the same count.
// An empty list skips the second call, because an empty vector's data() may be null and would
// merely ask for the count again.
std::vector<PaperSize> ReadList(const std::string& host) {
  int count = HT_DefaultDeviceCapabilities(kCapabilityPapers, nullptr, nullptr, host.c_str());
  TARVO_FUZZ_CHECK(count >= 0);
  std::vector<PaperSize> list(static_cast<size_t>(count));
  if (count > 0) {
    TARVO_FUZZ_CHECK(HT_DefaultDeviceCapabilities(kCapabilityPapers, list.data(), nullptr,
                                                  host.c_str()) == count);
  }
  return list;
}

// The source must hold kBlockBytes readable bytes whatever the size asked for; a longer allocation
// keeps its tail unwritten. The lock ends on return, so the caller gets an unlocked handle and has
// to free it.
GlobalHandle BlockHandle(const void* bytes, size_t size) {
  GlobalHandle handle = platform::GlobalAllocate(size);
  TARVO_FUZZ_CHECK(handle != nullptr);
  platform::GlobalLock lock(handle);
  std::memcpy(lock.data(), bytes, size < kBlockBytes ? size : kBlockBytes);
  return handle;
}

void CheckCopyOut(PlotDriver& driver) {
  TARVO_FUZZ_CHECK(driver.SettingsToHandle(nullptr) == 1);
  // A block of ours takes the settings whole.
  DriverSettings target = Defaults();
  // The marker makes the target differ from the defaults, so that a copy left out shows even when
  // the driver still holds default settings.
  target.reserved344 = 0x5A5A5A5A;
  GlobalHandle handle = BlockHandle(&target, kBlockBytes);
  const int32_t copied = driver.SettingsToHandle(handle);
  {
    platform::GlobalLock lock(handle);
    const bool sameSize = driver.settings.head.dmDriverExtra == kDriverExtraBytes;
    TARVO_FUZZ_CHECK(copied == (sameSize ? 1 : 0));
    TARVO_FUZZ_CHECK(SameBytes(lock.data(), sameSize ? static_cast<const void*>(&driver.settings)
                                                     : static_cast<const void*>(&target)));
  }
  platform::GlobalFreeBlock(handle);
  // A freed handle is refused.
  TARVO_FUZZ_CHECK(driver.SettingsToHandle(handle) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const Home home;
  fuzz::FuzzInput in(data, size);
  // Bit 0x10 adds a paper, 0x04 sets the custom paper, 0x01 keeps the input's own driver-extra
  // size and 0x02 varies the memory size. Reading the input in another order would change what
  // saved corpus files exercise.
  const uint8_t flags = in.Take<uint8_t>();

  // The paper list first: the driver's construction reads nothing of it.
  std::vector<PaperSize> papers;
  const uint32_t paperCount = in.Below(6);
  for (uint32_t i = 0; i < paperCount; ++i) papers.push_back(TakePaper(in));
  TARVO_FUZZ_CHECK(HT_WritePaperFile(home.paperFile.c_str(), papers.data(),
                                     static_cast<int>(papers.size())) == 1);

  PlotDriver* driver = new ModuleDriver;
  TARVO_FUZZ_CHECK(driver->paperFilePath == home.paperFile);
  TARVO_FUZZ_CHECK(SameBytes(&driver->settings, &Defaults()));

  // Slot 12 with the host's doubles, any bits at all.
  if ((flags & 0x10) != 0) {
    double values[6];
    for (double& v : values) v = in.Take<double>();
    const int32_t code = in.Take<int8_t>() % 12;
    const int32_t added = driver->AddPaper("Added", values[0], values[1], values[2], values[3],
                                           values[4], values[5], &code);
    TARVO_FUZZ_CHECK(added == 1);
    PaperSize paper{};
    paper.code = code;
    // The terminator comes from the zeroed record.
    std::memcpy(paper.name, "Added", 5);
    paper.width = Truncated(values[0]);
    paper.height = Truncated(values[1]);
    paper.left = Truncated(values[2]);
    paper.right = Truncated(values[3]);
    paper.top = Truncated(values[4]);
    paper.bottom = Truncated(values[5]);
    papers.push_back(paper);
    // The new record must come last, even if its code is already in the list, as the refresh model
    // depends on that order.
    const std::vector<PaperSize> now = ReadList(home.paperFile);
    TARVO_FUZZ_CHECK(now.size() == papers.size() &&
                     std::memcmp(now.data(), papers.data(), now.size() * sizeof(PaperSize)) == 0);
  }

  // Slot 13: the custom paper.
  PaperSize custom{};
  if ((flags & 0x04) != 0) {
    double values[6];
    for (double& v : values) v = in.Take<double>();
    TARVO_FUZZ_CHECK(driver->SetCustomPaper(nullptr, values[0], values[1], values[2], values[3],
                                            values[4], values[5], nullptr) == 1);
    custom.width = Truncated(values[0]);
    custom.height = Truncated(values[1]);
    custom.left = Truncated(values[2]);
    custom.right = Truncated(values[3]);
    custom.top = Truncated(values[4]);
    custom.bottom = Truncated(values[5]);
    TARVO_FUZZ_CHECK(std::memcmp(&driver->customPaper, &custom, sizeof custom) == 0);
  }

  // Slot 4: the block, most often one of the right driver-extra size, on a
  // memory block that may be shorter or longer than a settings block.
  unsigned char block[kBlockBytes] = {};
  const std::string_view bytes = in.Bytes(kBlockBytes);
  std::memcpy(block, bytes.data(), bytes.size());
  // Random bytes would seldom hold the one accepted size, so it is written in unless the flag asks
  // for the raw value.
  if ((flags & 0x01) == 0) {
    StoreLE<uint16_t>(block + offsetof(DevModeA, dmDriverExtra), kDriverExtraBytes);
  }
  size_t handleBytes = kBlockBytes;
  if ((flags & 0x02) != 0) handleBytes = in.Below(kBlockBytes + 64);
  GlobalHandle handle = BlockHandle(block, handleBytes);
  const uint16_t extra = LoadLE<uint16_t>(block + offsetof(DevModeA, dmDriverExtra));
  const bool acceptable = extra == kDriverExtraBytes && handleBytes >= kBlockBytes;
  const int32_t taken = driver->SettingsFromHandle(handle);
  TARVO_FUZZ_CHECK(taken == (acceptable ? 1 : 0));
  // A refused block leaves the defaults, because this driver has taken no other settings yet.
  TARVO_FUZZ_CHECK(SameBytes(&driver->settings, acceptable
                                                    ? static_cast<const void*>(block)
                                                    : static_cast<const void*>(&Defaults())));
  // Refusal and success alike must release the lock they took.
  TARVO_FUZZ_CHECK(platform::GlobalLockCount(handle) == 0);
  platform::GlobalFreeBlock(handle);
  TARVO_FUZZ_CHECK(driver->SettingsFromHandle(handle) == 0);

  CheckCopyOut(*driver);

  // Slot 10: the defaults, one handle for the driver's life.
  GlobalHandle defaults = driver->GetDefaultSettingsHandle();
  TARVO_FUZZ_CHECK(defaults != nullptr && driver->GetDefaultSettingsHandle() == defaults);
  {
    platform::GlobalLock lock(defaults);
    TARVO_FUZZ_CHECK(lock && SameBytes(lock.data(), &Defaults()));
  }

  // Slot 11 passes code 19 through to the host library.
  TARVO_FUZZ_CHECK(driver->DeviceCapabilities(kCapabilityPapers, nullptr, nullptr) ==
                   static_cast<int32_t>(papers.size()));

  // The refresh, as every capability query runs it.
  DriverSettings model = driver->settings;
  // The model starts from the driver's own settings, so comparing whole blocks also catches a
  // change to a field the refresh should leave alone.
  ModelRefresh(model, custom, papers);
  RefreshPaperGeometry(*driver, driver->settings);
  TARVO_FUZZ_CHECK(SameBytes(&driver->settings, &model));

  // Capability queries through the installed table, the way a host asks.
  PlotContext context{};
  context.driver = driver;
  TARVO_FUZZ_CHECK(driver->InstallCallbacks(&context) == 1);
  TARVO_FUZZ_CHECK(context.callbackTable == &driver->callbacks);
  if (auto query = GetEntry<entry::kDeviceCaps>(driver->callbacks)) {
    for (int i = 0; i < 64 && !in.Empty(); ++i) {
      const uint8_t kind = in.Take<uint8_t>();
      // A byte index often hits the listed capabilities, the highest being 113; a full 32-bit one
      // tries negative and huge values.
      const int32_t index = (kind & 1) != 0 ? in.Take<int32_t>() : in.Take<uint8_t>();
      // Each query refreshes the driver's settings, so the model takes the same step before the
      // answers are compared.
      ModelRefresh(model, custom, papers);
      const int32_t answer = query(&context, index);
      TARVO_FUZZ_CHECK_MSG(answer == ModelCapability(model, index),
                           "index " + std::to_string(index) + " answered " +
                               std::to_string(answer) + ", expected " +
                               std::to_string(ModelCapability(model, index)));
      TARVO_FUZZ_CHECK(SameBytes(&driver->settings, &model));
    }
  }
  TARVO_FUZZ_CHECK(driver->RemoveCallbacks(&context) == 1);
  for (CallbackSlot slot : driver->callbacks.entry) TARVO_FUZZ_CHECK(slot == nullptr);

  // Has to come last: the checks above still read the driver's callback table.
  driver->Destroy(1);
  return 0;
}
