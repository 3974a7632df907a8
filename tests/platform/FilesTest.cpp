// The file calls of the native build: renames that replace in one step (a
// link replaced itself, its target left alone), a rename that keeps an
// existing name, stamps that tell a rewrite, and a lock that excludes other
// processes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/Files.h"
#include "tests/support/TempFolder.h"

namespace tarvo::platform {
namespace {

namespace fs = std::filesystem;

class FilesTest : public ::testing::Test {
 protected:
  // Only builds the path; nothing is created.
  std::string Path(const std::string& name) const { return (folder_ / name).string(); }
  // Replaces what the file held before. The unnamed stream closes at the end of the statement, so
  // the text can be read by the next call.
  static void Write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  // A missing file reads as an empty string, so tests that care whether a name is there ask
  // KindOfPath.
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Declared before folder_, which is initialised from it.
  testing::TempFolder temp_{"tarvo-files"};
  fs::path folder_ = temp_.path();
};

TEST_F(FilesTest, KindsOfNames) {
  Write(Path("file"), "x");
  fs::create_symlink(Path("file"), Path("link"));
  fs::create_directory(Path("folder"));
  EXPECT_EQ(KindOfPath(Path("file")), PathKind::kRegular);
  // The link leads to a regular file and is still reported as a link: KindOfPath looks at the name
  // itself and does not follow it.
  EXPECT_EQ(KindOfPath(Path("link")), PathKind::kLink);
  EXPECT_EQ(KindOfPath(Path("folder")), PathKind::kFolder);
  EXPECT_EQ(KindOfPath(Path("missing")), PathKind::kMissing);
  if (fs::exists("/dev/null")) {
    EXPECT_EQ(KindOfPath("/dev/null"), PathKind::kOther);
  }
}

TEST_F(FilesTest, RenameOverReplacesALinkAndLeavesItsTarget) {
  Write(Path("target"), "someone's file");
  fs::create_symlink(Path("target"), Path("link"));
  Write(Path("new"), "the drawing");
  EXPECT_EQ(RenameOver(Path("new"), Path("link")), 0u);
  EXPECT_EQ(KindOfPath(Path("link")), PathKind::kRegular);
  EXPECT_EQ(Read(Path("link")), "the drawing");
  EXPECT_EQ(Read(Path("target")), "someone's file");
  EXPECT_EQ(KindOfPath(Path("new")), PathKind::kMissing);
}

TEST_F(FilesTest, RenameIfAbsentKeepsATakenName) {
  Write(Path("old"), "kept");
  Write(Path("new"), "refused");
  EXPECT_EQ(RenameIfAbsent(Path("new"), Path("old")), kErrorExists);
  EXPECT_EQ(Read(Path("old")), "kept");
  // A refused rename still removes the source, so the file has to be written again before the
  // second attempt below.
  EXPECT_EQ(KindOfPath(Path("new")), PathKind::kMissing) << "the source name goes either way";
  Write(Path("new"), "placed");
  EXPECT_EQ(RenameIfAbsent(Path("new"), Path("free")), 0u);
  EXPECT_EQ(Read(Path("free")), "placed");
}

TEST_F(FilesTest, AStampChangesWithEveryRewriteByRename) {
  EXPECT_FALSE(StampOf(Path("list")).exists);
  Write(Path("list"), "same");
  const FileStamp first = StampOf(Path("list"));
  EXPECT_TRUE(first.exists);
  // Without a change two stamps must be equal, or every look at the file would seem to be a
  // rewrite.
  EXPECT_EQ(StampOf(Path("list")), first);
  Write(Path("next"), "same");  // the same bytes in a new file
  ASSERT_EQ(RenameOver(Path("next"), Path("list")), 0u);
  // Size and content are the same as before, so the stamp has to depend on something that belongs
  // to the new file itself.
  EXPECT_FALSE(StampOf(Path("list")) == first);
}

TEST_F(FilesTest, ErrorsCarryTheSystemsText) {
  FileHandle file;
  // The folder "missing" does not exist; opening for writing must not create it, and must leave
  // the handle closed.
  EXPECT_EQ(OpenForWriting(Path("missing/x"), FileCreation::kTruncate, file),
            static_cast<SystemError>(ENOENT));
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(SystemErrorText(ENOSPC), "No space left on device");
  EXPECT_EQ(SystemErrorText(EROFS), "Read-only file system");
  SetLastError(EROFS);
  EXPECT_EQ(LastError(), static_cast<SystemError>(EROFS));
}

TEST_F(FilesTest, ALockExcludesOtherProcessesUntilReleased) {
  const std::string lockPath = Path("list.lock");
  FileHandle lock;
  ASSERT_EQ(LockFile(lockPath, lock), 0u);
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  // Text still waiting in the stdio buffers would be copied into the child; flushing first leaves
  // it nothing to print twice.
  std::fflush(nullptr);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(ends[0]);
    FileHandle theirs;
    // This waits until the parent unlocks. The byte sent afterwards tells whether the lock was
    // got, L, or an error came back, E.
    const char got = LockFile(lockPath, theirs) == 0 ? 'L' : 'E';
    (void)!write(ends[1], &got, 1);
    // Leaves at once, without running destructors or exit handlers, so the child neither removes
    // the parent's temporary folder nor goes on with the other tests.
    _exit(0);
  }
  // With the parent's copy of the write end closed, a child that dies without writing makes the
  // read below return 0 instead of waiting for ever.
  close(ends[1]);
  // Gives the child time to reach the lock. On a slow machine it may not be there yet, but then
  // the pipe is empty too, so the check does not fail by mistake.
  usleep(100000);
  // The child still waits: nothing has arrived.
  fd_set ready;
  FD_ZERO(&ready);
  FD_SET(ends[0], &ready);
  // A zero timeout makes select look once and return.
  timeval none{0, 0};
  EXPECT_EQ(select(ends[0] + 1, &ready, nullptr, nullptr, &none), 0);
  UnlockFile(lock);
  EXPECT_FALSE(lock.IsOpen());
  char got = 0;
  EXPECT_EQ(read(ends[0], &got, 1), 1);
  EXPECT_EQ(got, 'L');
  close(ends[0]);
  int status = 0;
  waitpid(child, &status, 0);
}

}  // namespace
}  // namespace tarvo::platform
