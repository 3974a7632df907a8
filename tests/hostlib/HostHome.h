#pragma once
// A fresh host folder per test: TARVO_HOME points at a folder "home" not made
// yet inside a temporary folder, and the environment is put back afterwards.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/HostLibrary.h"
#include "tests/support/HostFolder.h"
#include "tests/support/Papers.h"

namespace tarvo::hostlib::testing {

using ::tarvo::testing::Paper;
using ::tarvo::testing::SameRecords;
using ::tarvo::testing::ScopedEnvironment;

class HostHomeTest : public ::testing::Test {
 protected:
  HostHomeTest()
      : root(folder.path()), home(root / "home"), tarvoHome("TARVO_HOME", home.string().c_str()) {}

  /// The paper file path exactly as the driver builds it.
  std::string HostPaperPath() const { return home.string() + "\\paper\\TarvoPaper.per"; }
  std::filesystem::path PaperFile() const { return home / "paper" / "TarvoPaper.per"; }

  void WritePaperFileBytes(const std::string& bytes) const {
    std::filesystem::create_directories(PaperFile().parent_path());
    std::ofstream(PaperFile(), std::ios::binary | std::ios::trunc) << bytes;
  }

  int Count() const {
    return HT_DefaultDeviceCapabilities(kCapabilityPapers, nullptr, nullptr,
                                        HostPaperPath().c_str());
  }

  /// Count, then fill; fails the test when the two calls disagree or the fill
  /// writes past the records it answered.
  std::vector<PaperSize> ReadList() const {
    int count = Count();
    EXPECT_GE(count, 0);
    std::vector<PaperSize> buffer(static_cast<size_t>(count < 0 ? 0 : count) + 1);
    PaperSize sentinel;
    std::memset(&sentinel, 0xA5, sizeof sentinel);
    buffer.back() = sentinel;
    int filled = HT_DefaultDeviceCapabilities(kCapabilityPapers, buffer.data(), nullptr,
                                              HostPaperPath().c_str());
    EXPECT_EQ(filled, count);
    EXPECT_EQ(std::memcmp(&buffer.back(), &sentinel, sizeof sentinel), 0)
        << "fill wrote past the counted records";
    buffer.pop_back();
    return buffer;
  }

  /// Names of the files in the paper folder (to see stray temporary files).
  /// The names in the paper folder but the list's lock file, which stays
  /// for good once made (removing it would let two writers lock two files).
  std::vector<std::string> PaperFolderEntries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(PaperFile().parent_path())) {
      if (entry.path().filename() == "TarvoPaper.per.lock") continue;
      names.push_back(entry.path().filename().string());
    }
    return names;
  }

 private:
  ::tarvo::testing::TempFolder folder{"tarvo-hostlib"};

 protected:
  std::filesystem::path root;
  std::filesystem::path home;

 private:
  ScopedEnvironment tarvoHome;
};

}  // namespace tarvo::hostlib::testing
