// Output files that cannot be written whole: a full device, a full file
// system, a file-size limit, an output folder removed or made read-only
// between start-document and end-document. Every time end-document answers
// the truth (0 when the drawing is not on the disk whole), nothing throws, no
// half drawing stays behind, and the next document on a fresh job works.
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "jww/Document.h"
#include "tests/hardening/ChildProcess.h"
#include "tests/hardening/HostPlot.h"

namespace tarvo::hardening {
namespace {

class WriteFault : public ::testing::Test {
 protected:
  /// Empty when a fresh job plots a whole drawing into the scratch folder.
  std::string NextDocumentWorks(HostPlot& plot) {
    if (!plot.Install()) return "no job after a fresh install";
    const std::string path = scratch / "next.jww";
    if (plot.Start(path) != 1) return "the next start-document failed";
    plot.DrawEverything();
    if (plot.End() != 1) return "the next end-document failed";
    jww::JwwDocument document;
    std::string error;
    if (!DecodeFile(path, document, error)) return "the next drawing does not decode: " + error;
    if (document.entities.drawOrder.empty()) return "the next drawing is empty";
    return "";
  }

  /// Starts a document at `path` and draws everything into it.
  void StartAndDraw(HostPlot& plot, const std::string& path) {
    ASSERT_TRUE(plot.Created());
    ASSERT_TRUE(plot.Install());
    ASSERT_EQ(plot.Start(path), 1);
    plot.DrawEverything();
  }

  static std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  testing::TemporaryHome home;
  testing::TempFolder scratch{"tarvo-hardening"};
};

TEST_F(WriteFault, FullDeviceAnswersZeroAndTheNextDocumentWorks) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  HostPlot plot;
  StartAndDraw(plot, "/dev/full");
  EXPECT_EQ(plot.End(), 0);
  EXPECT_TRUE(std::filesystem::exists("/dev/full")) << "a device is never removed";
  EXPECT_EQ(NextDocumentWorks(plot), "");
}

TEST_F(WriteFault, FullFileSystemKeepsTheOldDrawingAndLeavesNoTemporaryFile) {
  const std::string mountPoint = scratch / "small";
  std::filesystem::create_directory(mountPoint);
  std::string result = RunInChild([&]() -> std::string {
    // A file system of 64 KiB of our own, in a mount namespace of this child.
    if (unshare(CLONE_NEWNS) != 0) return "SKIP: no mount namespace here";
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
      return "SKIP: mounts cannot be made private here";
    if (mount("tarvo-small", mountPoint.c_str(), "tmpfs", 0, "size=64k") != 0)
      return "SKIP: no tmpfs mount allowed here";
    HostPlot plot;
    if (!plot.Created() || !plot.Install()) return "no driver";
    const std::string path = mountPoint + "/out.jww";
    const std::string old = "the old drawing, which a failed plot must not touch";
    { std::ofstream(path, std::ios::binary) << old; }
    if (plot.Start(path) != 1) return "start-document failed";
    plot.DrawEverything();
    for (int k = 0; k < 2000; ++k) plot.Polyline({{k, 0}, {k, 100}});  // more than 64 KiB
    if (plot.End() != 0) return "end-document answered 1 on a full file system";
    if (ReadBytes(path) != old) return "the old drawing changed";
    for (const auto& item : std::filesystem::directory_iterator(mountPoint))
      if (item.path() != path) return "left behind: " + item.path().string();
    std::filesystem::remove(path);
    return NextDocumentWorks(plot);
  });
  if (result.rfind("SKIP: ", 0) == 0) GTEST_SKIP() << result.substr(6);
  EXPECT_EQ(result, "");
}

TEST_F(WriteFault, FileSizeLimitLeavesNoHalfFile) {
  std::string result = RunInChild([&]() -> std::string {
    // The limit makes writes fail with EFBIG instead of killing the process.
    signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 8192;  // less than the header section
    HostPlot plot;
    if (!plot.Created() || !plot.Install()) return "no driver";
    const std::string path = scratch / "limited.jww";
    if (plot.Start(path) != 1) return "start-document failed";
    plot.DrawEverything();
    if (setrlimit(RLIMIT_FSIZE, &small) != 0) return "SKIP: cannot set a file-size limit";
    const int32_t ended = plot.End();
    setrlimit(RLIMIT_FSIZE, &old);
    if (ended != 0) return "end-document answered 1 beyond the file-size limit";
    if (std::filesystem::exists(path)) return "the half file stayed";
    for (const auto& item : std::filesystem::directory_iterator(scratch.path()))
      return "left behind: " + item.path().string();
    return NextDocumentWorks(plot);
  });
  if (result.rfind("SKIP: ", 0) == 0) GTEST_SKIP() << result.substr(6);
  EXPECT_EQ(result, "");
}

TEST_F(WriteFault, OutputFolderRemovedBeforeTheEndAnswersZero) {
  const std::string folder = scratch / "gone";
  std::filesystem::create_directory(folder);
  HostPlot plot;
  StartAndDraw(plot, folder + "/out.jww");
  std::filesystem::remove_all(folder);
  // The open file still takes the bytes, but nobody will ever find them.
  EXPECT_EQ(plot.End(), 0);
  EXPECT_FALSE(std::filesystem::exists(folder));
  EXPECT_EQ(NextDocumentWorks(plot), "");
}

TEST_F(WriteFault, OutputFolderMadeReadOnlyBeforeTheEndKeepsTheWholeDrawing) {
  const std::string folder = scratch / "locked";
  std::filesystem::create_directory(folder);
  const std::string path = folder + "/out.jww";
  HostPlot plot;
  StartAndDraw(plot, path);
  // The temporary file was made at start-document; a folder made read-only
  // since refuses the rename into place, except to root.
  ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
  const int32_t ended = plot.End();
  chmod(folder.c_str(), 0755);
  if (ended == 1) {
    jww::JwwDocument document;
    std::string error;
    EXPECT_TRUE(DecodeFile(path, document, error)) << error;
    EXPECT_FALSE(document.entities.drawOrder.empty());
  } else {
    EXPECT_FALSE(std::filesystem::exists(path)) << "a failed drawing left its half file";
  }
  EXPECT_EQ(NextDocumentWorks(plot), "");
}

}  // namespace
}  // namespace tarvo::hardening
