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

/// A fresh, empty temporary folder that TARVO_HOME names while the object
/// lives (the variable is put back first, then the folder removed).
class TemporaryHome : public TempFolder {
 public:
  TemporaryHome();

 private:
  ScopedEnvironment home_;
};

}  // namespace tarvo::testing
