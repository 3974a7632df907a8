/*
 * Ties a directory's life to one object: the constructor creates it, the destructor deletes the
 * whole tree.
 */
#pragma once
// A fresh folder below the system's temporary folder, removed afterwards.
#include <unistd.h>

#include <filesystem>
#include <string>

namespace tarvo::testing {

class TempFolder {
 public:
  TempFolder() {
    // mkdtemp overwrites the six X characters in place, so the pattern must be a writable string.
    std::string pattern = (std::filesystem::temp_directory_path() / "tarvo-test-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~TempFolder() {
    // With an error_code a failed removal does not throw.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

}  // namespace tarvo::testing
