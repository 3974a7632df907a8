// One process that creates and destroys drivers and plots document after
// document with every kind of call: the memory it holds stays flat. By
// default 100 documents; TARVO_LONG_TESTS=1 plots 1,000. CTest also runs it
// under valgrind's leak checker where valgrind is installed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "jww/Document.h"
#include "tests/hardening/AllocationCounter.h"
#include "tests/hardening/HostPlot.h"

namespace tarvo::hardening {
namespace {

int Documents() {
  const char* value = std::getenv("TARVO_LONG_TESTS");
  return value != nullptr && *value != '\0' && *value != '0' ? 1000 : 100;
}

/// Resident set size in KiB (0 where /proc is not there).
long ResidentKiB() {
#if defined(_WIN32)
  return 0;
#else
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
#endif
}

TEST(LongRun, DriversAndDocumentsComeAndGoWithFlatMemory) {
  testing::TemporaryHome home;
  testing::TempFolder scratch{"tarvo-hardening"};
  const int documents = Documents();
  constexpr int kDocumentsPerDriver = 10;
  // The first driver and document warm everything up (module, paper list,
  // code page); the counts from then on must not move.
  int64_t liveAfterWarmUp = 0;
  long residentAfterWarmUp = 0;
  int written = 0;
  for (int first = 0; first < documents; first += kDocumentsPerDriver) {
    HostPlot plot;
    ASSERT_TRUE(plot.Created());
    for (int d = first; d < first + kDocumentsPerDriver && d < documents; ++d) {
      ASSERT_TRUE(plot.Install());
      const std::string path = scratch / ("doc" + std::to_string(d % 3) + ".jww");
      ASSERT_EQ(plot.Start(path), 1) << "document " << d;
      plot.DrawEverything();
      ASSERT_EQ(plot.End(), 1) << "document " << d;
      plot.Remove();
      ++written;
    }
    if (first == 0) {
      // Measured with the first driver still alive, as in every later round.
      jww::JwwDocument document;
      std::string error;
      ASSERT_TRUE(DecodeFile(scratch / "doc0.jww", document, error)) << error;
      ASSERT_FALSE(document.entities.drawOrder.empty());
    }
    if (first == kDocumentsPerDriver) {
      liveAfterWarmUp = AllocationCounter::Live();
      residentAfterWarmUp = ResidentKiB();
    }
  }
  if (documents <= kDocumentsPerDriver) return;
  // The same moment as the first measure: one driver alive, no job.
  HostPlot last;
  ASSERT_TRUE(last.Created());
  const int64_t liveAtEnd = AllocationCounter::Live();
  const long residentAtEnd = ResidentKiB();
  std::printf(
      "%d documents: %lld live blocks after the warm-up, %lld at the end; resident %ld KiB "
      "then %ld KiB\n",
      written, static_cast<long long>(liveAfterWarmUp), static_cast<long long>(liveAtEnd),
      residentAfterWarmUp, residentAtEnd);
  RecordProperty("residentGrowthKiB", static_cast<int>(residentAtEnd - residentAfterWarmUp));
  EXPECT_LE(liveAtEnd, liveAfterWarmUp) << "blocks pile up from document to document";
  // The allocator may keep some pages; a leak of a drawing per document would
  // be megabytes. Under AddressSanitizer (freed memory waits in quarantine)
  // and valgrind (its own allocator) the resident size says nothing.
#if !defined(__SANITIZE_ADDRESS__)
  if (std::getenv("TARVO_UNDER_VALGRIND") == nullptr) {
    EXPECT_LT(residentAtEnd - residentAfterWarmUp, 4096);
  }
#endif
}

}  // namespace
}  // namespace tarvo::hardening
