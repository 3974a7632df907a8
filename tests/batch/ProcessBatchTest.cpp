// Batch runs: every input in a process of its own, failures and crashes
// confined to their input, output passed on per input.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "tools/batch/ProcessBatch.h"

namespace tarvo::batch {
namespace {

using ::testing::HasSubstr;

#if !defined(_WIN32)
// Raised by the tasks below and read by the parent afterwards: a forked child changes only its own
// copy, so a value other than 0 shows that a task ran in this process.
int processWideCounter = 0;
#endif

#if defined(_WIN32)
// No fork there: one input after another in this process; a throwing task
// fails its input only.
TEST(ProcessBatch, WithoutForkInputsRunInOrderInThisProcess) {
  std::vector<std::string> inputs = {"a", "b", "c", "d"};
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  // Three jobs are asked for, yet the output must still come in input order.
  auto outcomes = RunBatch(inputs, {3, nullptr}, [&](size_t i) -> bool {
    std::printf("did %s\n", inputs[i].c_str());
    if (i == 2) throw std::runtime_error("broken");
    // Input b fails by its answer and c by its exception; both count as kFailed, but only c is
    // expected to give the unexpected-failure message.
    return i != 1;
  });
  std::string out = testing::internal::GetCapturedStdout();
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(outcomes, (std::vector<Outcome>{Outcome::kDone, Outcome::kFailed, Outcome::kFailed,
                                            Outcome::kDone}));
  EXPECT_EQ(out, "did a\ndid b\ndid c\ndid d\n");
  EXPECT_THAT(err, HasSubstr("c: failed unexpectedly"));
  EXPECT_EQ(FailureSummary(inputs, outcomes), "2 of 4 inputs failed: b, c");
}
#else
TEST(ProcessBatch, OutcomesPerInputAndOneFailureStopsNothing) {
  std::vector<std::string> inputs = {"a", "b", "c", "d", "e"};
  // One job and several must give the same outcomes, listed by input and not by order of
  // finishing.
  for (int jobs : {1, 3}) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    auto outcomes = RunBatch(inputs, {jobs, nullptr}, [&](size_t i) {
      ++processWideCounter;  // in the child's copy only
      std::printf("did %s\n", inputs[i].c_str());
      if (i == 1) std::fprintf(stderr, "b: bad input\n");
      if (i == 3) std::raise(SIGKILL);  // as a crash would end it (no sanitizer intercepts it)
      return i != 1;
    });
    std::string out = testing::internal::GetCapturedStdout();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(outcomes, (std::vector<Outcome>{Outcome::kDone, Outcome::kFailed, Outcome::kDone,
                                              Outcome::kDied, Outcome::kDone}))
        << jobs;
    // Each line is looked for by itself, as parallel children may finish in any order. The line of
    // d is left out: SIGKILL ends the child without flushing its stdio buffer, so that line can be
    // lost.
    for (const char* line : {"did a\n", "did b\n", "did c\n", "did e\n"})
      EXPECT_THAT(out, HasSubstr(line));
    EXPECT_THAT(err, HasSubstr("b: bad input\n"));
    EXPECT_THAT(err, HasSubstr("d: the conversion died (signal 9)"));
    EXPECT_EQ(processWideCounter, 0) << "tasks ran in this process";
    // The summary counts a failed input and a died one alike.
    EXPECT_EQ(FailureSummary(inputs, outcomes), "2 of 5 inputs failed: b, d");
  }
}
#endif

TEST(ProcessBatch, SummaryIsEmptyWhenAllSucceed) {
  EXPECT_EQ(FailureSummary({"x"}, {Outcome::kDone}), "");
  // With a single input the noun is singular.
  EXPECT_EQ(FailureSummary({"x"}, {Outcome::kFailed}), "1 of 1 input failed: x");
}

TEST(ProcessBatch, ProgressLineCountsInputs) {
  std::FILE* progress = std::tmpfile();
  RunBatch({"p", "q"}, {2, progress}, [](size_t) { return true; });
  // Goes back to the start to read what was written; a stream open for update also needs such a
  // repositioning between writing and reading.
  std::rewind(progress);
  char buffer[512] = {};
  size_t n = std::fread(buffer, 1, sizeof buffer - 1, progress);
  std::string text(buffer, n);
  // Only the counts before the first input and after the last are checked.
  EXPECT_THAT(text, HasSubstr("[0/2]"));
  EXPECT_THAT(text, HasSubstr("[2/2]"));
  std::fclose(progress);
}

}  // namespace
}  // namespace tarvo::batch
