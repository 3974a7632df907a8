#pragma once
// A fresh host folder per test: TARVO_HOME points into a temporary folder
// that is removed afterwards, and the environment is put back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/HostLibrary.h"

namespace tarvo::hostlib::testing {

/// Sets or clears an environment variable for one scope.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const char* value) : name(name) {
    if (const char* old = std::getenv(name)) saved = old;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnvironment() {
    if (saved) {
      setenv(name.c_str(), saved->c_str(), 1);
    } else {
      unsetenv(name.c_str());
    }
  }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  std::string name;
  std::optional<std::string> saved;
};

class HostHomeTest : public ::testing::Test {
 protected:
  HostHomeTest() : root(MakeRoot()), home(root / "home"), tarvoHome("TARVO_HOME", home.string().c_str()) {}
  ~HostHomeTest() override {
    std::error_code error;
    std::filesystem::permissions(root, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, error);
    std::filesystem::remove_all(root, error);
  }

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

  std::filesystem::path root;
  std::filesystem::path home;

 private:
  static std::filesystem::path MakeRoot() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tarvo-hostlib-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    return pattern;
  }

  ScopedEnvironment tarvoHome;
};

inline PaperSize Paper(int32_t code, const std::string& name, int32_t width, int32_t height,
                       int32_t top = 0, int32_t bottom = 0, int32_t left = 0, int32_t right = 0) {
  PaperSize paper{};
  paper.code = code;
  std::memcpy(paper.name, name.data(), std::min(name.size(), sizeof paper.name));
  paper.width = width;
  paper.height = height;
  paper.top = top;
  paper.bottom = bottom;
  paper.left = left;
  paper.right = right;
  return paper;
}

inline bool SameRecords(const std::vector<PaperSize>& a, const std::vector<PaperSize>& b) {
  return a.size() == b.size() &&
         (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(PaperSize)) == 0);
}

}  // namespace tarvo::hostlib::testing
