// Where the host program looks for the driver module, relative to itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tools/hostkit/DriverModule.h"

namespace tarvo::hostkit {
namespace {

using Paths = std::vector<std::filesystem::path>;

Paths AsPaths(const std::vector<std::string>& paths) { return Paths(paths.begin(), paths.end()); }

TEST(DriverSearchTest, BesideTheProgramThenInLibTarvo) {
  struct Case {
    std::string executable;
    Paths expected;
  };
  const Case cases[] = {
      {"/usr/bin/tarvo", {"/usr/bin/Tarvo.hdi", "/usr/lib/tarvo/Tarvo.hdi"}},
      {"/opt/tarvo-1/bin/tarvo", {"/opt/tarvo-1/bin/Tarvo.hdi", "/opt/tarvo-1/lib/tarvo/Tarvo.hdi"}},
      {"/work/build/default/bin/tarvo",
       {"/work/build/default/bin/Tarvo.hdi", "/work/build/default/lib/tarvo/Tarvo.hdi"}},
      // Unknown program path: the current folder, as a bare name.
      {"", {"Tarvo.hdi"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.executable);
    EXPECT_EQ(AsPaths(DriverSearchPaths(c.executable)), c.expected);
  }
}

}  // namespace
}  // namespace tarvo::hostkit
