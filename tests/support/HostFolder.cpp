/*
 * Swaps an environment variable for the life of an object; scopes on the same name must end in
 * reverse order.
 */
#include "tests/support/HostFolder.h"

#include <stdlib.h>

#include <cstdlib>

#include "tests/support/PosixCompat.h"

namespace tarvo::testing {

ScopedEnvironment::ScopedEnvironment(const char* name, const char* value) : name_(name) {
  // Copied before the change; an unset variable stays nullopt, unlike an empty one.
  if (const char* old = std::getenv(name)) saved_ = old;
  if (value != nullptr)
    setenv(name, value, 1);
  else
    unsetenv(name);
}

ScopedEnvironment::~ScopedEnvironment() {
  if (saved_)
    setenv(name_.c_str(), saved_->c_str(), 1);
  else
    unsetenv(name_.c_str());
}

TemporaryHome::TemporaryHome()
    : TempFolder("tarvo-home"), home_("TARVO_HOME", path().string().c_str()) {}

}  // namespace tarvo::testing
