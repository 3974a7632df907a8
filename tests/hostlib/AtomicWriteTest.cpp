/*
 * Checks that replacing the paper list is all or nothing: a reader finds the complete old list or
 * the complete new one. The parameterised tests use the hook in PaperWriteFaults to stop a write
 * at a chosen stage, once by reporting failure and once by killing a forked writer there. The last
 * test uses no hook and kills writers after varying delays. The global failAt carries the chosen
 * stage to the hooks, so it must be set before a write starts.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>
#if !defined(_WIN32)
#  include <sys/wait.h>
#endif

#include <string>
#include <vector>

#include "host/HostLibrary.h"
#include "hostlib/FaultSeams.h"
#include "tests/hostlib/HostHome.h"

namespace tarvo::hostlib::testing {
namespace {

// Three records; SetUp passes that count as a literal, so the two must change together.
std::vector<PaperSize> OldList() {
  return {Paper(9, "A4", 2100, 2970, 178, 178, 58, 58), Paper(8, "A3", 2970, 4200),
          Paper(650, "Old custom", 1000, 1500, 1, 2, 3, 4)};
}

// Big enough that the write takes several system calls.
std::vector<PaperSize> NewList() {
  std::vector<PaperSize> papers;
  for (int i = 0; i < 20000; ++i) papers.push_back(Paper(1000 + i, "New paper", i, i + 1));
  return papers;
}

// The stage at which the hooks below act.
PaperWriteStage failAt = PaperWriteStage::kHalfway;

class AtomicWrite : public HostHomeTest, public ::testing::WithParamInterface<PaperWriteStage> {
 protected:
  void SetUp() override {
    std::vector<PaperSize> old = OldList();
    ASSERT_NE(HT_WritePaperFile(HostPaperPath().c_str(), old.data(), 3), 0);
  }
  // The hook is shared by the whole process, so it is cleared here before another test writes.
  void TearDown() override { PaperWriteFaults().Reset(); }

  void ExpectOldListOnly() {
    EXPECT_TRUE(SameRecords(ReadList(), OldList()));
    EXPECT_EQ(PaperFolderEntries(), std::vector<std::string>{"TarvoPaper.per"})
        << "no temporary file is left behind";
  }

  int Write(const std::vector<PaperSize>& papers) {
    return HT_WritePaperFile(HostPaperPath().c_str(), papers.data(),
                             static_cast<int>(papers.size()));
  }

  // Returning true makes the write fail at this stage; at the other stage the write carries on.
  // The temporary file must already exist whenever the hook is called.
  static bool FailingHook(PaperWriteStage stage, const char* temporaryPath) {
    EXPECT_TRUE(std::filesystem::is_regular_file(temporaryPath));
    return stage == failAt;
  }
};

TEST_P(AtomicWrite, FailureBeforeTheRenameKeepsTheOldList) {
  failAt = GetParam();
  {
    // The fault ends with this block, so the same write can succeed right after it, which shows
    // that the failure left nothing blocking.
    ScopedFault failing(PaperWriteFaults(), &FailingHook);
    EXPECT_EQ(Write(NewList()), 0);
    ExpectOldListOnly();
  }
  EXPECT_NE(Write(NewList()), 0);
  EXPECT_TRUE(SameRecords(ReadList(), NewList()));
}

#if !defined(_WIN32)  // killed writers need fork
// The child stops at the stage and is killed there, as a crash would.
int childSignal = -1;
// Sends one byte to tell the parent that the stage is reached, then sleeps until the kill arrives.
bool StallingHook(PaperWriteStage stage, const char*) {
  if (stage == failAt) {
    char ready = 1;
    (void)!write(childSignal, &ready, 1);
    pause();
  }
  return false;
}

TEST_P(AtomicWrite, KilledWriterLeavesTheOldList) {
  failAt = GetParam();
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipeEnds[0]);
    childSignal = pipeEnds[1];
    // Armed after the fork, so only the child's copy of the hook is set and the parent's later
    // write runs undisturbed.
    PaperWriteFaults().Arm(&StallingHook);
    Write(NewList());
    _exit(0);  // not reached unless the hook failed to stall
  }
  // With the parent's write end closed, a child that exits early makes the read return 0 instead
  // of blocking forever.
  close(pipeEnds[1]);
  char ready = 0;
  ASSERT_EQ(read(pipeEnds[0], &ready, 1), 1) << "the child reached the stage";
  close(pipeEnds[0]);
  // SIGKILL cannot be caught, so the child gets no chance to clean up.
  kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));

  EXPECT_TRUE(SameRecords(ReadList(), OldList()));
  // A killed writer leaves its temporary file; it must not disturb anything.
  EXPECT_EQ(PaperFolderEntries().size(), 2u);
  // The leftover temporary file must not stop the next writer.
  EXPECT_NE(Write(NewList()), 0);
  EXPECT_TRUE(SameRecords(ReadList(), NewList()));
}
#endif

INSTANTIATE_TEST_SUITE_P(Stages, AtomicWrite,
                         ::testing::Values(PaperWriteStage::kHalfway, PaperWriteStage::kBeforeRename),
                         [](const auto& info) {
                           return std::string(
                               info.param == PaperWriteStage::kHalfway ? "Halfway" : "BeforeRename");
                         });

#if !defined(_WIN32)
// Without any seam: writers killed at arbitrary moments leave one whole list.
TEST_F(HostHomeTest, WritersKilledAtRandomMomentsLeaveAWholeList) {
  std::vector<PaperSize> a = OldList();
  std::vector<PaperSize> b = NewList();
  ASSERT_NE(HT_WritePaperFile(HostPaperPath().c_str(), a.data(), static_cast<int>(a.size())), 0);
  for (int round = 0; round < 12; ++round) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Starts with b because a is already on disk, then alternates so that every write changes
      // the content. The loop has no exit; only the kill ends the child, so it never returns into
      // the test runner.
      for (int i = 0;; ++i) {
        const std::vector<PaperSize>& list = i % 2 == 0 ? b : a;
        HT_WritePaperFile(HostPaperPath().c_str(), list.data(), static_cast<int>(list.size()));
      }
    }
    // The delay grows from 2000 to 20700 microseconds over the twelve rounds, to hit different
    // moments of a write.
    usleep(static_cast<useconds_t>(2000 + round * 1700));
    kill(child, SIGKILL);
    // Waiting for the child's end makes sure that nobody is still writing when the list is read.
    waitpid(child, nullptr, 0);
    std::vector<PaperSize> now = ReadList();
    EXPECT_TRUE(SameRecords(now, a) || SameRecords(now, b)) << "round " << round;
  }
}
#endif

}  // namespace
}  // namespace tarvo::hostlib::testing
