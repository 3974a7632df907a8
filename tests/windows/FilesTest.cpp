// The file calls on the real Windows API: MoveFileExW replacing in one step,
// a rename that keeps a taken name, stamps that tell a rewrite, devices told
// from files, and the system's error texts.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/Files.h"
#include "tests/support/TempFolder.h"

namespace tarvo::platform {
namespace {

namespace fs = std::filesystem;

// Checks the file calls against real files in a temporary folder that each test gets anew. The
// calls answer with an error code, 0 for success, and the tests compare both that code and what
// the folder holds afterwards. Contents are written and read through plain streams, so the calls
// that replace, rename or write are not judged by their own reading.
class WindowsFiles : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return (folder_ / name).string(); }
  // Binary mode keeps the bytes as given, and the unnamed stream closes at the end of the
  // statement, so the file is complete on return.
  static void Write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Must stay before folder_, which is initialized from it.
  testing::TempFolder temp_{"tarvo-files"};
  fs::path folder_ = temp_.path();
};

TEST_F(WindowsFiles, ReplacingAndKeepingNames) {
  Write(Path("old.jww"), "the old drawing");
  Write(Path("new.tmp"), "the new drawing");
  const FileStamp before = StampOf(Path("old.jww"));
  EXPECT_TRUE(before.exists);
  EXPECT_EQ(RenameOver(Path("new.tmp"), Path("old.jww")), 0u);
  EXPECT_EQ(Read(Path("old.jww")), "the new drawing");
  EXPECT_EQ(KindOfPath(Path("new.tmp")), PathKind::kMissing);
  // Both texts are 15 bytes long, so the size alone could not tell the rewrite.
  EXPECT_FALSE(StampOf(Path("old.jww")) == before);

  Write(Path("other.tmp"), "refused");
  EXPECT_EQ(RenameIfAbsent(Path("other.tmp"), Path("old.jww")), kErrorExists);
  EXPECT_EQ(Read(Path("old.jww")), "the new drawing");
  // A refused rename still removes its source, so a caller cannot try again with the same
  // temporary file.
  EXPECT_EQ(KindOfPath(Path("other.tmp")), PathKind::kMissing);
}

TEST_F(WindowsFiles, KindsAndWrites) {
  EXPECT_EQ(KindOfPath(Path("missing")), PathKind::kMissing);
  EXPECT_EQ(KindOfPath(folder_.string()), PathKind::kFolder);
  EXPECT_EQ(KindOfPath("NUL"), PathKind::kOther);
  FileHandle file;
  ASSERT_EQ(OpenForWriting(Path("a.bin"), FileCreation::kNew, file), 0u);
  EXPECT_EQ(WriteToFile(file, "abcdef", 6), 0u);
  // Position 2 counts from the start: "XY" then covers "cd", and "abcdef" becomes "abXYef".
  EXPECT_EQ(SeekFile(file, 2), 0u);
  EXPECT_EQ(WriteToFile(file, "XY", 2), 0u);
  EXPECT_EQ(SyncFile(file), 0u);
  EXPECT_EQ(CloseFile(file), 0u);
  EXPECT_EQ(Read(Path("a.bin")), "abXYef");
  FileHandle again;
  // kNew never opens a file that is already there, so the contents checked above cannot be
  // overwritten this way.
  EXPECT_EQ(OpenForWriting(Path("a.bin"), FileCreation::kNew, again), kErrorExists);
  EXPECT_EQ(KindOfPath(Path("a.bin")), PathKind::kRegular);
  EXPECT_EQ(RemoveFile(Path("a.bin")), 0u);
  EXPECT_EQ(RemoveFile(Path("a.bin")), kErrorNotFound);
}

TEST_F(WindowsFiles, ErrorTextsAndTheLastError) {
  EXPECT_FALSE(SystemErrorText(ERROR_DISK_FULL).empty());
  // Windows ends its message texts with a line break, which must be cut off here.
  EXPECT_NE(SystemErrorText(ERROR_DISK_FULL).back(), '\n');
  SetLastError(ERROR_WRITE_PROTECT);
  EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_WRITE_PROTECT));
  EXPECT_EQ(LastError(), static_cast<SystemError>(ERROR_WRITE_PROTECT));
}

TEST_F(WindowsFiles, ALockCanBeTakenAgainOnceReleased) {
  FileHandle lock;
  ASSERT_EQ(LockFile(Path("list.lock"), lock), 0u);
  UnlockFile(lock);
  // Unlocking also closes the handle, which lets the same variable take the lock again.
  EXPECT_FALSE(lock.IsOpen());
  ASSERT_EQ(LockFile(Path("list.lock"), lock), 0u);
  UnlockFile(lock);
}

}  // namespace
}  // namespace tarvo::platform
