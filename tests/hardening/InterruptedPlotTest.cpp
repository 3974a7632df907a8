// A plotting process killed at any moment: before its start-document, with
// its drawing half made, while end-document writes it, and after. The file
// at the target is always a whole drawing, the old one or the new one.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "jww/Document.h"
#include "tests/hardening/HostPlot.h"

namespace tarvo::hardening {
namespace {

constexpr int kOldLines = 3;
constexpr int kNewLines = 20000;  // about a megabyte: its write takes a while

enum class Stage { kBeforeStart, kDrawing, kEnding, kAfterEnd };

struct KillPoint {
  Stage stage;
  int delayMicroseconds;  // after the child reached the stage
  const char* name;
};

void PrintTo(const KillPoint& point, std::ostream* out) { *out << point.name; }

/// Plots `lines` lines into `path`; true when the end answered 1.
bool PlotLines(HostPlot& plot, const std::string& path, int lines, int signalFd = -1,
               Stage signalAt = Stage::kBeforeStart) {
  auto reached = [&](Stage stage) {
    if (signalFd >= 0 && stage == signalAt) {
      const char byte = 1;
      (void)!write(signalFd, &byte, 1);
    }
  };
  reached(Stage::kBeforeStart);
  if (plot.Start(path) != 1) return false;
  for (int k = 0; k < lines; ++k) {
    if (k == lines / 2) reached(Stage::kDrawing);
    plot.Polyline({{k, 0}, {k, 1000}});
  }
  reached(Stage::kEnding);
  const bool ended = plot.End() == 1;
  reached(Stage::kAfterEnd);
  return ended;
}

class InterruptedPlot : public ::testing::TestWithParam<KillPoint> {
 protected:
  testing::TemporaryHome home;
  testing::TempFolder scratch{"tarvo-hardening"};
};

TEST_P(InterruptedPlot, LeavesTheOldDrawingOrTheNewOne) {
  const KillPoint point = GetParam();
  const std::string path = scratch / "plan.jww";
  {
    HostPlot plot;
    ASSERT_TRUE(plot.Created());
    ASSERT_TRUE(plot.Install());
    ASSERT_TRUE(PlotLines(plot, path, kOldLines));
  }
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  std::fflush(nullptr);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(ends[0]);
    HostPlot plot;
    if (plot.Created() && plot.Install()) PlotLines(plot, path, kNewLines, ends[1], point.stage);
    // Waits for the kill where it stands.
    for (;;) pause();
  }
  close(ends[1]);
  char byte = 0;
  const bool reached = read(ends[0], &byte, 1) == 1;
  close(ends[0]);
  if (point.delayMicroseconds > 0) usleep(static_cast<useconds_t>(point.delayMicroseconds));
  kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(reached) << "the child never reached the stage";

  jww::JwwDocument document;
  std::string error;
  ASSERT_TRUE(DecodeFile(path, document, error)) << error;
  const size_t lines = document.entities.lines.size();
  EXPECT_TRUE(lines == kOldLines || lines == kNewLines) << lines << " lines";
  if (point.stage == Stage::kBeforeStart || point.stage == Stage::kDrawing) {
    EXPECT_EQ(lines, static_cast<size_t>(kOldLines));
  }
  if (point.stage == Stage::kAfterEnd) {
    EXPECT_EQ(lines, static_cast<size_t>(kNewLines));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Points, InterruptedPlot,
    ::testing::Values(KillPoint{Stage::kBeforeStart, 0, "BeforeTheStart"},
                      KillPoint{Stage::kDrawing, 0, "WhileDrawing"},
                      KillPoint{Stage::kEnding, 0, "AsTheWriteBegins"},
                      KillPoint{Stage::kEnding, 300, "EarlyInTheWrite"},
                      KillPoint{Stage::kEnding, 2000, "InTheWrite"},
                      KillPoint{Stage::kEnding, 8000, "LateInTheWrite"},
                      KillPoint{Stage::kAfterEnd, 0, "AfterTheEnd"}),
    [](const ::testing::TestParamInfo<KillPoint>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarvo::hardening
