// The output file object: create/truncate, buffered writes that reach the
// disk in order, seek, and the first error kept until Close().
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "framework/File.h"
#include "tests/support/TempFolder.h"

namespace tarvo::framework {
namespace {

class FileTest : public ::testing::Test {
 protected:
  // Reads through a separate stream, so it sees only what has reached the file and not what File
  // still buffers.
  std::string Contents() const {
    std::ifstream in(path_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Must stay above path_, whose initializer uses it.
  testing::TempFolder folder_{"tarvo-file"};
  std::filesystem::path path_ = folder_.path() / "file";
};

TEST_F(FileTest, OpenTruncatesAndWritesReachTheDiskInOrder) {
  { std::ofstream(path_) << "old contents that must go"; }
  File file;
  ASSERT_TRUE(file.Open(path_.string()));
  EXPECT_TRUE(file.IsOpen());
  file.Write("ab", 2);
  // An empty write is allowed and must neither fail nor add anything.
  file.Write("", 0);
  file.Write("cde", 3);
  EXPECT_TRUE(file.Close());
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(Contents(), "abcde");
}

TEST_F(FileTest, ManySmallAndLargeWritesCrossTheBuffer) {
  std::string expected;
  File file;
  ASSERT_TRUE(file.Open(path_.string()));
  for (int k = 0; k < 100000; ++k) {
    // Multiplying by 7 runs through all 256 byte values, zero bytes and line ends included, so any
    // text handling would show.
    const char byte = static_cast<char>(k * 7);
    file.Write(&byte, 1);
    expected += byte;
  }
  std::string large(300000, 'x');
  // A period of 251 does not line up with power-of-two block sizes, so a lost or swapped block
  // changes the contents.
  for (size_t k = 0; k < large.size(); ++k) large[k] = static_cast<char>(k % 251);
  file.Write(large.data(), large.size());
  expected += large;
  EXPECT_TRUE(file.Close());
  EXPECT_EQ(Contents(), expected);
}

TEST_F(FileTest, SeekMovesTheWritePositionPastBufferedBytes) {
  File file;
  ASSERT_TRUE(file.Open(path_.string()));
  file.Write("0123456789", 10);
  // The ten buffered bytes have to keep their old position when the write position moves. "ab"
  // then replaces "23", and "Z" at 10 lands just behind the last byte.
  file.Seek(2);
  file.Write("ab", 2);
  file.Seek(10);
  file.Write("Z", 1);
  EXPECT_TRUE(file.Close());
  EXPECT_EQ(Contents(), "01ab456789Z");
}

TEST_F(FileTest, OpenFailureIsReportedAndLaterCallsStaySafe) {
  File file;
  // path_ was never created, so the folder for this file does not exist.
  EXPECT_FALSE(file.Open((path_ / "missing-dir" / "x.jww").string()));
  EXPECT_FALSE(file.IsOpen());
  EXPECT_TRUE(file.Failed());
  file.Write("abc", 3);
  file.Seek(0);
  EXPECT_FALSE(file.Close());
}

TEST_F(FileTest, WriteErrorIsKeptUntilClose) {
  // /dev/full is a Linux device that opens normally but answers every write with ENOSPC, a full
  // disk without filling one.
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  File file;
  ASSERT_TRUE(file.Open("/dev/full"));
  std::vector<char> block(200000, 'y');  // more than the buffer: the write fails at once
  file.Write(block.data(), block.size());
  EXPECT_TRUE(file.Failed());
  EXPECT_EQ(file.Error(), ENOSPC);
  file.Write("more", 4);
  EXPECT_EQ(file.Error(), ENOSPC);  // the first error stands
  EXPECT_FALSE(file.Close());
}

TEST_F(FileTest, ErrorOfBufferedBytesSurfacesAtClose) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  File file;
  ASSERT_TRUE(file.Open("/dev/full"));
  file.Write("x", 1);  // only buffered so far
  // The write itself looked fine; the error appears only when Close() flushes, so callers must
  // check its result.
  EXPECT_FALSE(file.Close());
  EXPECT_EQ(file.Error(), ENOSPC);
}

TEST_F(FileTest, WritesWithoutOpenFailAndReopenStartsClean) {
  File file;
  file.Write("x", 1);
  // Writing without an open file is recorded as an error, which the next successful Open() clears.
  EXPECT_EQ(file.Error(), platform::kErrorBadFile);
  EXPECT_FALSE(file.Close());
  ASSERT_TRUE(file.Open(path_.string()));
  EXPECT_FALSE(file.Failed());
  file.Write("ok", 2);
  EXPECT_TRUE(file.Close());
  EXPECT_FALSE(file.Close());  // already closed
  EXPECT_EQ(Contents(), "ok");
}

TEST_F(FileTest, CreatingANewFileRefusesATakenName) {
  { std::ofstream(path_) << "someone's file"; }
  File file;
  // kNew fails on an existing name and leaves that file's contents alone, where the default mode
  // would truncate it.
  EXPECT_FALSE(file.Open(path_.string(), platform::FileCreation::kNew));
  EXPECT_EQ(file.Error(), platform::kErrorExists);
  EXPECT_EQ(Contents(), "someone's file");
  std::filesystem::remove(path_);
  ASSERT_TRUE(file.Open(path_.string(), platform::FileCreation::kNew));
  file.Write("new", 3);
  EXPECT_TRUE(file.Sync());
  EXPECT_EQ(Contents(), "new");  // on the disk before the close
  EXPECT_TRUE(file.Close());
}

TEST_F(FileTest, SyncReportsTheErrorOfBufferedBytes) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  File file;
  ASSERT_TRUE(file.Open("/dev/full"));
  file.Write("x", 1);
  EXPECT_FALSE(file.Sync());
  EXPECT_EQ(file.Error(), ENOSPC);
  // Sync() reports the error but does not clear it, so Close() fails as well.
  EXPECT_FALSE(file.Close());
}

TEST_F(FileTest, DestructorFlushesAnOpenFile) {
  {
    // The block ends the file's life without a Close(). The destructor flushes, but it has no way
    // to return an error.
    File file;
    ASSERT_TRUE(file.Open(path_.string()));
    file.Write("kept", 4);
  }
  EXPECT_EQ(Contents(), "kept");
}

}  // namespace
}  // namespace tarvo::framework
