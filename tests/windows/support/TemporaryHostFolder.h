#pragma once
// A fresh host folder (TARVO_HOME) for one test, removed afterwards.
#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace tarvo::windows_testing {

class TemporaryHostFolder {
 public:
  TemporaryHostFolder() {
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    static int serial = 0;
    path_ = std::string(temp) + "tarvo-home-" + std::to_string(GetCurrentProcessId()) + "-" +
            std::to_string(++serial);
    std::filesystem::create_directories(path_);
    // msvcrt's copy and the process's block alike: the host library may read either.
    _putenv_s("TARVO_HOME", path_.c_str());
  }
  ~TemporaryHostFolder() {
    _putenv_s("TARVO_HOME", "");
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TemporaryHostFolder(const TemporaryHostFolder&) = delete;
  TemporaryHostFolder& operator=(const TemporaryHostFolder&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace tarvo::windows_testing
