// No exception leaves an entry of the table: with every allocation refused,
// each entry still answers its documented result and leaves nothing behind.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "platform/Files.h"
#include "tests/driver/PlotHarness.h"

namespace {
bool refuseAllocations = false;
}  // namespace

// The replacement pairs malloc with free; GCC cannot see that new and delete
// are replaced together.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
  if (refuseAllocations) throw std::bad_alloc();
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }

namespace tarvo::testing {
namespace {

/// Runs a call with every ordinary allocation refused.
template <class Call>
auto WithoutMemory(Call call) {
  refuseAllocations = true;
  auto result = call();
  refuseAllocations = false;
  return result;
}

// A drawing call that loses its records fails the document: it and every
// later drawing call answer 0 with the reason as the last error, so that the
// host learns where the drawing broke; nothing half is added.
TEST(Boundary, DrawingEntriesAnswerZeroWithoutMemoryOnceTheDocumentFailed) {
  PlotSession session;
  ASSERT_EQ(session.StartInFolder("a.jww"), 1);
  // Points and texts prepared beforehand: the calls themselves may not allocate.
  const DevicePoint points[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  const DrawingCallbackTable& table = session.table();
  PlotContext* context = &session.context;
  unsigned char font[kLogFontBytes] = {};
  const char16_t text[] = u"a text longer than any short string buffer";

  platform::SetLastError(0);
  EXPECT_EQ(WithoutMemory([&] { return GetEntry<entry::kPolyline>(table)(context, points, 4); }),
            0);
  EXPECT_EQ(platform::LastError(), platform::kErrorNoMemory);
  EXPECT_EQ(WithoutMemory([&] { return GetEntry<entry::kPolygon>(table)(context, points, 4); }), 0);
  EXPECT_EQ(
      WithoutMemory([&] { return GetEntry<entry::kText>(table)(context, font, 0, 0, text, 43); }),
      0);
  EXPECT_EQ(GetEntry<entry::kBeginPath>(table)(context), 0);
  EXPECT_EQ(WithoutMemory([&] { return GetEntry<entry::kPolygon>(table)(context, points, 4); }), 0);
  EXPECT_EQ(platform::LastError(), platform::kErrorNoMemory);
  EXPECT_TRUE(session.job().path.figures.empty());
  EXPECT_TRUE(session.document().entities.lines.empty());
  EXPECT_TRUE(session.document().entities.solids.empty());
  EXPECT_TRUE(session.document().entities.texts.empty());
  EXPECT_EQ(session.End(), 0);
  EXPECT_EQ(platform::LastError(), platform::kErrorNoMemory);
  EXPECT_FALSE(std::filesystem::exists(session.Path("a.jww")));
  // Between documents drawing calls are dropped, not failed.
  EXPECT_EQ(GetEntry<entry::kPolyline>(table)(context, points, 4), 1);
}

TEST(Boundary, CreateJobWithoutMemoryLeavesNoJob) {
  PlotSession session;
  PlotJob* old = session.context.job;
  EXPECT_EQ(
      WithoutMemory([&] { return GetEntry<entry::kCreateJob>(session.table())(&session.context); }),
      0);
  EXPECT_EQ(session.context.job, nullptr);
  delete old;
}

// The interface slots run through the same guard: without memory each gives
// its documented answer and changes nothing it could not finish.
TEST(Boundary, SlotsAnswerTheirResultWithoutMemory) {
  PlotSession session(PlotSession::PapersWithoutA4(), /*install=*/false);
  PlotDriver& driver = *session.driver;
  const int32_t papers = driver.DeviceCapabilities(kCapabilityPapers, nullptr, nullptr);
  EXPECT_EQ(WithoutMemory([&] {
              return driver.AddPaper("Long", 1000, 20000, 10, 10, 10, 10, nullptr);
            }),
            0);
  EXPECT_EQ(driver.DeviceCapabilities(kCapabilityPapers, nullptr, nullptr), papers);

  // Installing answers 1 with the table in place, but no job to draw into.
  EXPECT_EQ(WithoutMemory([&] { return session.Install(); }), 1);
  EXPECT_EQ(session.context.callbackTable, &driver.callbacks);
  EXPECT_EQ(session.context.job, nullptr);
  EXPECT_EQ(WithoutMemory([&] { return driver.RemoveCallbacks(&session.context); }), 1);
  EXPECT_EQ(GetEntry<entry::kPolyline>(driver.callbacks), nullptr);
  session.Install();  // what the session removes at its end
}

TEST(Boundary, EndDocumentWithoutMemoryFailsAndRemovesTheFile) {
  PlotSession session;
  ASSERT_EQ(session.StartInFolder("a.jww"), 1);
  for (int i = 0; i < 3; ++i) session.Text(0, 0, 10, 0, 0, std::string(40, 'F'), u"x");
  const int32_t result = WithoutMemory([&] { return session.End(); });
  // A writer that needs no memory writes the file; one that does fails cleanly.
  if (result == 1) {
    EXPECT_GT(std::filesystem::file_size(session.Path("a.jww")), 14368u);
  } else {
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(std::filesystem::exists(session.Path("a.jww")));
  }
  EXPECT_EQ(session.job().outputFile, nullptr);
}

}  // namespace
}  // namespace tarvo::testing
