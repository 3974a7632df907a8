#pragma once
// A fresh folder below the system's temporary folder, removed with
// everything in it when the object goes.
#include <filesystem>
#include <string>

namespace tarvo::testing {

class TempFolder {
 public:
  /// The folder's name starts with `prefix`, to tell whose a left-over one was.
  explicit TempFolder(const std::string& prefix = "tarvo-test");
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  /// The path of `name` inside the folder.
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

}  // namespace tarvo::testing
