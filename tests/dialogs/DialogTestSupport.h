#pragma once
// Shared pieces of the dialog tests: a temporary host folder holding a known
// paper list, a driver, the headless front end, and readers of the settings
// block by its byte offsets.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "dialogs/ModuleResources.h"
#include "dialogs/ResourceIds.h"
#include "driver/PlotDriver.h"
#include "driver/entries/ModuleDriver.h"
#include "framework/Dialog.h"
#include "framework/HeadlessFrontEnd.h"
#include "host/HostLibrary.h"
#include "host/LittleEndian.h"
#include "hostlib/FaultSeams.h"
#include "tests/hostlib/HostHome.h"
#include "tests/support/HostFolder.h"
#include "tests/support/Papers.h"

namespace tarvo::testing {

inline std::string NameOf(const PaperSize& paper) {
  return std::string(paper.name, strnlen(paper.name, sizeof paper.name));
}

/// The list most tests start from.
inline std::vector<PaperSize> StandardPapers() {
  return {Paper(8, "A3", 2970, 4200, 10, 20, 30, 40), Paper(9, "A4", 2100, 2970, 178, 178, 58, 58),
          Paper(11, "A5", 1480, 2100, 0, 0, 0, 0)};
}

/// Counts the paper file writes that reach the rename (or fails them).
struct PaperWrites {
  static inline int completed = 0;
  static inline bool fail = false;
  static bool Hook(hostlib::PaperWriteStage stage, const char*) {
    if (stage != hostlib::PaperWriteStage::kBeforeRename) return false;
    if (fail) return true;
    ++completed;
    return false;
  }
};

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    driver = new ModuleDriver;
    WritePapers(StandardPapers());
    PaperWrites::completed = 0;
    PaperWrites::fail = false;
    hostlib::PaperWriteFaults().Arm(&PaperWrites::Hook);
  }
  void TearDown() override {
    hostlib::PaperWriteFaults().Reset();
    driver->Destroy(1);
  }

  std::string Home() const { return home_.path().string(); }
  const std::string& PaperFile() const { return driver->paperFilePath; }
  void WritePapers(const std::vector<PaperSize>& papers) {
    ASSERT_NE(
        HT_WritePaperFile(PaperFile().c_str(), papers.data(), static_cast<int>(papers.size())), 0);
  }
  /// The paper file as the host library reads it back.
  std::vector<PaperSize> ReadPapers() const {
    int count =
        HT_DefaultDeviceCapabilities(kCapabilityPapers, nullptr, nullptr, PaperFile().c_str());
    std::vector<PaperSize> papers(count > 0 ? static_cast<size_t>(count) : 0);
    if (count > 0)
      HT_DefaultDeviceCapabilities(kCapabilityPapers, papers.data(), nullptr, PaperFile().c_str());
    return papers;
  }

  // Settings fields by their offsets in the block.
  const unsigned char* SettingsBytes() const {
    return reinterpret_cast<const unsigned char*>(&driver->settings);
  }
  int32_t Int32At(size_t offset) const {
    return LoadLE<int32_t>(SettingsBytes() + offset);
  }
  int16_t Int16At(size_t offset) const {
    return LoadLE<int16_t>(SettingsBytes() + offset);
  }
  void SetInt32At(size_t offset, int32_t value) {
    StoreLE<int32_t>(reinterpret_cast<unsigned char*>(&driver->settings) + offset, value);
  }
  void SetInt16At(size_t offset, int16_t value) {
    StoreLE<int16_t>(reinterpret_cast<unsigned char*>(&driver->settings) + offset, value);
  }
  std::vector<unsigned char> SettingsCopy() const {
    return std::vector<unsigned char>(SettingsBytes(), SettingsBytes() + sizeof(DriverSettings));
  }

  PlotDriver* driver = nullptr;
  framework::HeadlessFrontEnd frontEnd;

 private:
  TemporaryHome home_;
};

// Offsets of the settings block.
inline constexpr size_t kOrientation = 44, kPaperCode = 46, kPrintQuality = 58, kYResolution = 64,
                        kAppliedPaperSize = 202, kAppliedCode = 348, kWidth = 352, kHeight = 356,
                        kLeft = 360, kTop = 364, kRight = 368, kBottom = 372, kColour = 388,
                        kResolution = 396, kFirstFlag = 432, kSecondFlag = 436;

}  // namespace tarvo::testing
