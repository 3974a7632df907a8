// Reading inputs and probing outputs with the system's reasons.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"
#include "tools/hostkit/InputFile.h"

namespace tarvo::hostkit {
namespace {

namespace fs = std::filesystem;

// Counts what lies directly in the folder, without descending; the empty braces become the end
// iterator.
size_t Entries(const fs::path& folder) {
  return static_cast<size_t>(std::distance(fs::directory_iterator(folder), {}));
}

TEST(InputFile, ReadsTheWholeFileOrSaysWhyNot) {
  testing::TempFolder folder;
  // The explicit length keeps the zero byte and what follows it. Without it the string would end
  // after "plot", and a reader that stops at a zero byte would go unnoticed.
  const std::string data("plot\0script\n", 12);
  std::ofstream(folder / "a.plot", std::ios::binary) << data;
  fs::create_directories(folder / "plans.plot");
  std::vector<char> bytes;
  std::string error;
  ASSERT_TRUE(ReadInputFile(folder / "a.plot", bytes, error)) << error;
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), data);

  EXPECT_FALSE(ReadInputFile(folder / "missing.emf", bytes, error));
  EXPECT_EQ(error, "cannot open " + (folder / "missing.emf") + ": No such file or directory");
  // A folder can exist under a plausible input name, so it gets a message of its own instead of a
  // system reason.
  EXPECT_FALSE(ReadInputFile(folder / "plans.plot", bytes, error));
  EXPECT_EQ(error, (folder / "plans.plot") + ": is a folder, not a file");
}

TEST(InputFile, CreateFailureReasonsAreTheSystemsAndTheProbeLeavesNothing) {
  testing::TempFolder folder;
  std::ofstream(folder / "file") << "a plain file";
  std::ofstream(folder / "plan.jww") << "an older drawing";
  fs::create_directories(folder / "sub");
  struct Case {
    std::string path;
    // An empty reason means that the file could be created or opened for writing.
    const char* reason;
  } cases[] = {
      {folder / "new.jww", ""},
      {folder / "plan.jww", ""},
      {folder / "sub/new.jww", ""},
      {folder / "none/new.jww", "No such file or directory"},
      {folder / "file/new.jww", "Not a directory"},
      {folder / "sub", "Is a directory"},
  };
  // The count is taken before the probes, so a leftover new.jww would raise it. The subfolder
  // needs its own check below because Entries does not descend.
  const size_t before = Entries(folder.path());
  for (const Case& c : cases) EXPECT_EQ(CreateFailureReason(c.path), c.reason) << c.path;
  EXPECT_EQ(Entries(folder.path()), before);
  EXPECT_EQ(Entries(folder / "sub"), 0u);
  // Probing an existing output must not truncate it: the user's old drawing has to survive the
  // question.
  std::ifstream older(folder / "plan.jww");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(older), {}), "an older drawing");

  if (geteuid() != 0) {  // the superuser writes anywhere
    fs::create_directories(folder / "locked");
    // Without the write bit the folder can still be listed and entered, but no file can be made in
    // it.
    fs::permissions(folder / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(CreateFailureReason(folder / "locked/new.jww"), "Permission denied");
    fs::permissions(folder / "locked", fs::perms::owner_all);
  }
}

}  // namespace
}  // namespace tarvo::hostkit
