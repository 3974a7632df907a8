// Where the program finds its driver module: beside itself (a build folder)
// or in ../lib/tarvo (an installed tree), and what it says when neither holds
// one. The program is copied into a scratch tree for each layout.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "tarvo/TarvoVersion.h"
#include "tests/support/TempFolder.h"
#include "tests/support/RunTarvo.h"

namespace tarvo::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// TARVO_BIN_DIR in the environment takes precedence over the build folder compiled into the test.
fs::path BuildBin() {
  const char* bin = std::getenv("TARVO_BIN_DIR");
  return bin != nullptr ? bin : TARVO_BINARY_DIR "/bin";
}

// Uses three separate folders: the installed tree, the working folder and the home for settings.
// The program is copied, so its search for the module starts from the copy's place and not from
// the build folder.
class ProgramLayoutTest : public ::testing::Test {
 protected:
  // tree/bin/tarvo, and the driver module in tree/MODULE_FOLDER when given.
  std::string Install(const std::string& moduleFolder) {
    fs::create_directories(tree_.path() / "bin");
    // copy_file throws when the target exists, so a test that installs twice must clear the tree
    // in between. With an empty moduleFolder the program stands there without a driver module.
    fs::copy_file(BuildBin() / "tarvo", tree_.path() / "bin/tarvo");
    if (!moduleFolder.empty()) {
      fs::create_directories(tree_.path() / moduleFolder);
      fs::copy_file(BuildBin() / "Tarvo.hdi", tree_.path() / moduleFolder / "Tarvo.hdi");
    }
    return tree_ / "bin/tarvo";
  }
  RunResult Run(const std::string& program, std::vector<std::string> args) {
    RunOptions options;
    options.program = program;
    options.folder = work_.path().string();
    options.environment.emplace("TARVO_HOME", home_.path().string());
    options.environment.emplace("TARVO_TRACE", "");
    options.environment.emplace("TARVO_DRIVER", "");
    return RunTarvo(args, options);
  }
  // Asks for --verbose because the path of the loaded module is then printed to the error output,
  // where a test can check it.
  RunResult PlotOne(const std::string& program) {
    WriteFile(work_ / "a.plot", "start\npolyline 0 0 100 100\nend\n");
    return Run(program, {"plot", "a.plot", "--verbose"});
  }

  TempFolder tree_;
  TempFolder work_;
  TempFolder home_;
};

TEST_F(ProgramLayoutTest, VersionIsTheProjectVersion) {
  // No module is installed, which shows that --version works without one.
  RunResult run = Run(Install(""), {"--version"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, std::string("tarvo ") + TARVO_VERSION + "\n");
  EXPECT_EQ(run.err, "");
}

TEST_F(ProgramLayoutTest, FindsTheModuleBesideItselfOrInLibTarvo) {
  for (const std::string folder : {"bin", "lib/tarvo"}) {
    SCOPED_TRACE(folder);
    fs::remove_all(tree_.path() / "bin");
    fs::remove_all(tree_.path() / "lib");
    // Removes the drawing of the previous round, so that the file found below was written by this
    // one. In the first round there is nothing to remove, which is no error.
    fs::remove(work_ / "a.jww");
    RunResult run = PlotOne(Install(folder));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.err, HasSubstr((tree_.path() / folder / "Tarvo.hdi").string()));
    EXPECT_TRUE(fs::exists(work_ / "a.jww"));
  }
}

TEST_F(ProgramLayoutTest, TheModuleBesideTheProgramComesFirst) {
  std::string program = Install("lib/tarvo");
  fs::copy_file(BuildBin() / "Tarvo.hdi", tree_.path() / "bin/Tarvo.hdi");
  // With a module in both places, the path printed by the help tells which one was chosen.
  RunResult run = Run(program, {"plot", "--help"});
  EXPECT_THAT(run.out, HasSubstr("The driver module is " + (tree_ / "bin/Tarvo.hdi")));
}

TEST_F(ProgramLayoutTest, AMissingModuleSaysWhereItLookedAndNamesTheVariable) {
  RunResult run = PlotOne(Install(""));
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "tarvo plot: cannot find the driver module Tarvo.hdi (looked in " +
                         (tree_ / "bin") + " and " + (tree_ / "lib/tarvo") +
                         "); set TARVO_DRIVER to its path\n");
  EXPECT_FALSE(fs::exists(work_ / "a.jww"));
  // The commands that talk to the driver outside a plot say the same.
  RunResult papers = Run(tree_ / "bin/tarvo", {"papers", "list"});
  EXPECT_EQ(papers.status, 1);
  EXPECT_THAT(papers.err, HasSubstr("looked in " + (tree_ / "bin")));
}

TEST_F(ProgramLayoutTest, AModuleNamedByTheVariableIsTakenAsItIs) {
  std::string program = Install("bin");
  // Builds its own options because Run sets TARVO_DRIVER itself. The module in bin is usable, so a
  // failure shows that a path given by the variable is not followed by a search elsewhere.
  RunOptions options;
  options.program = program;
  options.folder = work_.path().string();
  options.environment.emplace("TARVO_HOME", home_.path().string());
  options.environment.emplace("TARVO_DRIVER", work_ / "elsewhere/Tarvo.hdi");
  WriteFile(work_ / "a.plot", "start\nend\n");
  RunResult run = RunTarvo({"plot", "a.plot"}, options);
  EXPECT_EQ(run.status, 1);
  EXPECT_THAT(run.err, HasSubstr("cannot load the driver module " + (work_ / "elsewhere/Tarvo.hdi")));
  EXPECT_THAT(run.err, HasSubstr("(the module named by TARVO_DRIVER)"));
}

}  // namespace
}  // namespace tarvo::testing
