#pragma once
// The host folder of a test: TARVO_HOME pointed at a fresh temporary folder
// for the object's life, and the environment put back afterwards.
#include <optional>
#include <string>

#include "tests/support/TempFolder.h"

namespace tarvo::testing {

/// Sets (or, with null, clears) an environment variable for one scope and
/// then puts back what was there.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const char* value);
  ~ScopedEnvironment();
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  std::string name_;
  std::optional<std::string> saved_;
};

/// A fresh, empty host folder that TARVO_HOME names while the object lives.
class TemporaryHome {
 public:
  TemporaryHome();
  TemporaryHome(const TemporaryHome&) = delete;
  TemporaryHome& operator=(const TemporaryHome&) = delete;

  const std::string& path() const { return path_; }
  /// The path of `name` inside the folder.
  std::string operator/(const std::string& name) const { return folder_ / name; }

 private:
  TempFolder folder_;
  std::string path_;
  ScopedEnvironment home_;
};

}  // namespace tarvo::testing
