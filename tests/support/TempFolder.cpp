#include "tests/support/TempFolder.h"

#include <stdlib.h>
#include <unistd.h>

#include <stdexcept>
#include <system_error>

#include "tests/support/PosixCompat.h"

namespace tarvo::testing {

TempFolder::TempFolder(const std::string& prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed: " + pattern);
  path_ = pattern;
}

TempFolder::~TempFolder() {
  // A test may have taken permissions away to provoke a failure: give them
  // back first, or the folder could not be emptied.
  std::error_code ignored;
  const auto restore = [&ignored](const std::filesystem::path& path) {
    std::filesystem::permissions(path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
  };
  restore(path_);
  for (const auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored))
    restore(entry.path());
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace tarvo::testing
