// Every allocation of a whole plot refused in turn — the driver's ordinary
// heap, the platform's global memory blocks, the host library's heap: the
// k-th one fails, for every k. No run crashes or leaks, and each gives
// either a refusal that the host sees (no driver, start- or end-document
// answering 0, with no file left behind) or the complete drawing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "jww/Document.h"
#include "tests/hardening/AllocationCounter.h"
#include "tests/hardening/HostPlot.h"

namespace tarvo::hardening {
namespace {

struct Outcome {
  bool created = false;
  bool installed = false;
  int32_t started = 0;
  int32_t ended = 0;
};

/// A host's whole plot: create, settings, install, one document with every
/// kind of call, remove, destroy.
Outcome PlotOnce(const std::string& path) {
  Outcome out;
  HostPlot plot;
  out.created = plot.Created();
  if (!out.created) return out;
  if (GlobalHandle defaults = plot.Driver()->GetDefaultSettingsHandle())
    plot.Driver()->SettingsFromHandle(defaults);
  out.installed = plot.Install();
  out.started = plot.Start(path);
  if (out.started == 1) {
    plot.DrawEverything();
    out.ended = plot.End();
  }
  return out;
}

std::string Summary(const jww::JwwDocument& d) {
  return std::to_string(d.entities.lines.size()) + " lines, " +
         std::to_string(d.entities.solids.size()) + " solids, " +
         std::to_string(d.entities.texts.size()) + " texts";
}

bool LongRun() {
  const char* value = std::getenv("TARVO_LONG_TESTS");
  return value != nullptr && *value != '\0' && *value != '0';
}

TEST(AllocationFailure, EveryRefusedAllocationGivesARefusalOrTheCompleteDrawing) {
#if defined(_WIN32)
  GTEST_SKIP() << "the loaded DLL keeps its own operator new and platform layer; a program "
                  "cannot count or refuse their allocations there";
#endif
  testing::TemporaryHome home;
  testing::TempFolder scratch{"tarvo-hardening"};
  const std::string path = scratch / "out.jww";
  // A host folder that cannot be found falls back to the current folder: keep
  // that inside the scratch folder.
  const std::filesystem::path oldFolder = std::filesystem::current_path();
  std::filesystem::current_path(scratch.path());
  struct Back {
    std::filesystem::path folder;
    ~Back() { std::filesystem::current_path(folder); }
  } back{oldFolder};

  // Once without refusals: the drawing to expect and the number of allocations.
  PlotOnce(path);  // first use: module loaded, paper file seeded, code page opened
  int64_t liveBefore = AllocationCounter::Live();
  AllocationCounter::Arm(0);
  const Outcome clean = PlotOnce(path);
  AllocationCounter::Disarm();
  const int64_t total = AllocationCounter::Counted();
  ASSERT_TRUE(clean.created && clean.installed && clean.started == 1 && clean.ended == 1);
  ASSERT_EQ(AllocationCounter::Live(), liveBefore) << "a clean plot leaks";
  jww::JwwDocument expected;
  std::string error;
  ASSERT_TRUE(DecodeFile(path, expected, error)) << error;
  ASSERT_FALSE(expected.entities.drawOrder.empty());
  ASSERT_GT(total, 10);

  // Every k in a long run; by default every k up to 400 and then a spread.
  const int64_t step = LongRun() || total <= 400 ? 1 : (total - 400) / 400 + 1;
  int refusals = 0, completes = 0;
  // TARVO_REFUSE_ALLOCATION=K runs that one refusal alone (to look at it
  // under a debugger or a leak checker).
  const char* only = std::getenv("TARVO_REFUSE_ALLOCATION");
  const int64_t first = only != nullptr ? std::atoll(only) : 1;
  const int64_t last = only != nullptr ? first : total;
  for (int64_t k = first; k <= last; k += k < 400 ? 1 : step) {
    std::error_code ignored;
    // Twice: a refusal may leave a cache entry behind once (the paper list of
    // a fallback folder), a leak grows every time.
    Outcome out;
    int64_t grown[2] = {};
    for (int64_t& growth : grown) {
      std::filesystem::remove(path, ignored);
      liveBefore = AllocationCounter::Live();
      AllocationCounter::Arm(k);
      out = PlotOnce(path);
      AllocationCounter::Disarm();
      growth = AllocationCounter::Live() - liveBefore;  // before any message allocates
      if (&growth == &grown[0]) std::filesystem::remove(path, ignored);
    }
    ASSERT_TRUE(AllocationCounter::Refused()) << "k=" << k << " of " << total;
    EXPECT_LE(grown[1], 0) << "refusing allocation " << k << " leaks " << grown[1] << " blocks";

    const bool exists = std::filesystem::exists(path);
    if (out.created && out.started == 1 && out.ended == 1) {
      ++completes;
      jww::JwwDocument written;
      ASSERT_TRUE(DecodeFile(path, written, error)) << "k=" << k << ": " << error;
      EXPECT_TRUE(written.entities == expected.entities)
          << "refusing allocation " << k
          << " lost part of the drawing, reported as success: " << Summary(written)
          << " instead of " << Summary(expected);
    } else {
      ++refusals;
      EXPECT_FALSE(exists) << "refusing allocation " << k << " left a file behind (created "
                           << out.created << ", job " << out.installed << ", start " << out.started
                           << ", end " << out.ended << ")";
    }
  }
  RecordProperty("allocations", static_cast<int>(total));
  EXPECT_GT(refusals, 0);
  std::printf("%lld allocations per plot; %d refusals, %d complete drawings\n",
              static_cast<long long>(total), refusals, completes);
}

}  // namespace
}  // namespace tarvo::hardening
