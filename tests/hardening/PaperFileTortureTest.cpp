// The paper list under abuse, through the driver as a host uses it: files cut
// at every byte, thousands of papers, a writer killed half way through
// slot 12. Never a crash, count and fill always agree, and a list is never
// lost: it is the old one or the new one, whole.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/HostLibrary.h"
#include "host/LittleEndian.h"
#include "hostlib/FaultSeams.h"
#include "platform/GlobalMemory.h"
#include "tests/hardening/HostPlot.h"
#include "tests/support/Papers.h"

namespace tarvo::hardening {
namespace {

using testing::Paper;
using testing::SameRecords;

class PaperTorture : public ::testing::Test {
 protected:
  std::string HostPath() const { return home.path().string() + "\\paper\\TarvoPaper.per"; }
  std::string NativePath() const { return home.path().string() + "/paper/TarvoPaper.per"; }

  /// The list through slot 11, checked: the fill writes exactly the count.
  std::vector<PaperSize> List(PlotDriverInterface& driver) {
    const int32_t count = driver.DeviceCapabilities(kCapabilityPapers, nullptr, nullptr);
    EXPECT_GE(count, 0);
    std::vector<PaperSize> buffer(static_cast<size_t>(count > 0 ? count : 0) + 1);
    std::memset(&buffer.back(), 0xA5, sizeof(PaperSize));
    const PaperSize sentinel = buffer.back();
    EXPECT_EQ(driver.DeviceCapabilities(kCapabilityPapers, buffer.data(), nullptr), count);
    EXPECT_EQ(std::memcmp(&buffer.back(), &sentinel, sizeof sentinel), 0);
    buffer.pop_back();
    return buffer;
  }

  void WriteText(const std::string& text) {
    std::ofstream(NativePath(), std::ios::binary | std::ios::trunc) << text;
  }

  std::string ReadText() {
    std::ifstream in(NativePath(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  testing::TemporaryHome home;
};

TEST_F(PaperTorture, FileCutAtEveryByteGivesAPrefixOfTheList) {
  HostPlot plot;
  ASSERT_TRUE(plot.Created());
  const std::vector<PaperSize> whole = List(*plot.Driver());  // the seeded defaults
  ASSERT_GE(whole.size(), 8u);
  const std::string text = ReadText();
  for (size_t cut = 0; cut <= text.size(); ++cut) {
    WriteText(text.substr(0, cut));
    const std::vector<PaperSize> papers = List(*plot.Driver());
    ASSERT_LE(papers.size(), whole.size()) << "cut at " << cut;
    // Every record but a last one cut inside its numbers is the original's.
    for (size_t i = 0; i + 1 < papers.size(); ++i) {
      EXPECT_EQ(std::memcmp(&papers[i], &whole[i], sizeof(PaperSize)), 0)
          << "cut at " << cut << ", record " << i;
    }
  }
}

TEST_F(PaperTorture, ThousandsOfPapersAddAndRefreshThroughTheDriver) {
  std::vector<PaperSize> papers;
  for (int i = 0; i < 5000; ++i) {
    const int32_t margin = i % 50;
    papers.push_back(Paper(1000 + i, "Paper " + std::to_string(i), 1000 + i, 2000 + i, margin,
                           margin, margin, margin));
  }
  ASSERT_NE(HT_WritePaperFile(HostPath().c_str(), papers.data(), static_cast<int>(papers.size())),
            0);
  HostPlot plot;
  ASSERT_TRUE(plot.Created());
  PlotDriverInterface& driver = *plot.Driver();
  EXPECT_TRUE(SameRecords(List(driver), papers));

  const int32_t code = 30000;
  ASSERT_EQ(driver.AddPaper("Last", 4000.9, 5000.2, 11, 12, 13, 14, &code), 1);
  papers.push_back(Paper(code, "Last", 4000, 5000));
  papers.back().left = 11;
  papers.back().right = 12;
  papers.back().top = 13;
  papers.back().bottom = 14;
  EXPECT_TRUE(SameRecords(List(driver), papers));

  // The refresh finds the last paper of the list before a query.
  ASSERT_TRUE(plot.Install());
  EXPECT_EQ(plot.Caps(110), 21000) << "A4 before the change";
  GlobalHandle block = platform::GlobalAllocate(1180);
  ASSERT_NE(block, nullptr);
  {
    platform::GlobalLock defaults(driver.GetDefaultSettingsHandle());
    platform::GlobalLock target(block);
    ASSERT_TRUE(defaults && target);
    std::memcpy(target.data(), defaults.data(), 1180);
    StoreLE<int16_t>(static_cast<unsigned char*>(target.data()) + 46, static_cast<int16_t>(code));
  }
  ASSERT_EQ(driver.SettingsFromHandle(block), 1);
  platform::GlobalFreeBlock(block);
  EXPECT_EQ(plot.Caps(110), 40000);  // 4000 tenths of a millimetre at 2540 dpi
  EXPECT_EQ(plot.Caps(111), 50000);
  EXPECT_EQ(plot.Caps(112), 110);
  EXPECT_EQ(plot.Caps(113), 130);
}

// A stage at which the child stops for good, so that the parent can kill it there.
hostlib::PaperWriteStage stallAt = hostlib::PaperWriteStage::kHalfway;
int readyPipe = -1;
bool Stall(hostlib::PaperWriteStage stage, const char*) {
  if (stage == stallAt) {
    char ready = 1;
    (void)!write(readyPipe, &ready, 1);
    pause();
  }
  return false;
}

TEST_F(PaperTorture, WriterKilledInsideAddPaperLeavesTheOldList) {
  HostPlot plot;
  ASSERT_TRUE(plot.Created());
  const std::vector<PaperSize> before = List(*plot.Driver());
  for (hostlib::PaperWriteStage stage :
       {hostlib::PaperWriteStage::kHalfway, hostlib::PaperWriteStage::kBeforeRename}) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(ends[0]);
      readyPipe = ends[1];
      stallAt = stage;
      hostlib::PaperWriteFaults().Arm(&Stall);
      const int32_t code = 77;
      plot.Driver()->AddPaper("Never", 1, 2, 3, 4, 5, 6, &code);
      _exit(0);  // not reached while the hook stalls
    }
    close(ends[1]);
    char ready = 0;
    ASSERT_EQ(read(ends[0], &ready, 1), 1) << "the child reached stage " << static_cast<int>(stage);
    close(ends[0]);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    EXPECT_TRUE(SameRecords(List(*plot.Driver()), before)) << "stage " << static_cast<int>(stage);
  }
  // The left-over temporary files do not stop the next write.
  const int32_t code = 78;
  ASSERT_EQ(plot.Driver()->AddPaper("After", 1, 2, 3, 4, 5, 6, &code), 1);
  EXPECT_EQ(List(*plot.Driver()).size(), before.size() + 1);
}

TEST_F(PaperTorture, GarbageAndEndlessLinesNeverStopTheQueries) {
  HostPlot plot;
  ASSERT_TRUE(plot.Created());
  ASSERT_TRUE(plot.Install());
  const int32_t a4 = plot.Caps(110);
  std::string garbage(1 << 20, '\0');
  uint32_t state = 99;
  for (char& c : garbage) {
    state = state * 1664525u + 1013904223u;
    c = static_cast<char>(state >> 24);
  }
  const std::string endless(8 << 20, 'x');  // one line of 8 MiB, no line feed
  for (const std::string& text :
       {garbage, endless, garbage + "\n9\tA4\t2100\t2970\t0\t0\t0\t0\n"}) {
    WriteText(text);
    List(*plot.Driver());
    // The queries go on answering from the geometry applied before.
    EXPECT_EQ(plot.Caps(110), a4);
  }
}

}  // namespace
}  // namespace tarvo::hardening
