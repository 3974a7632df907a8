// A document within its limits: the drawing call whose records would pass the
// limit on entities or on their memory stops at once, answers 0 with the
// reason as the last error, and so does every later drawing call; the end
// fails and writes nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "host/DocumentLimits.h"
#include "platform/Files.h"
#include "tests/driver/PlotHarness.h"

namespace tarvo::testing {
namespace {

/// Sets an environment variable for the scope of a test.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const std::string& value) : name_(name) { Set(value.c_str()); }
  ~ScopedVariable() { Set(nullptr); }

 private:
  void Set(const char* value) {
#if defined(_WIN32)
    _putenv_s(name_, value != nullptr ? value : "");
#else
    if (value != nullptr)
      setenv(name_, value, 1);
    else
      unsetenv(name_);
#endif
  }
  const char* name_;
};

/// Points scattered over a square, so that the ring's edges cross each other
/// everywhere: its fill takes far more solids than it has points.
std::vector<DevicePoint> Scattered(int count) {
  std::vector<DevicePoint> points;
  uint32_t state = 12345;
  auto next = [&state] {
    state = state * 1103515245u + 12345u;
    return static_cast<int32_t>((state >> 8) % 100000);
  };
  for (int k = 0; k < count; ++k) points.push_back({next(), next()});
  return points;
}

struct LimitCase {
  const char* name;
  const char* variable;
  const char* value;
  uint32_t error;
  // Draws until a call answers 0; that answer (1 when none did).
  int32_t (*draw)(PlotSession& session);
};

void PrintTo(const LimitCase& c, std::ostream* out) { *out << c.name; }

int32_t ScatteredPolygon(PlotSession& session) { return session.Polygon(Scattered(4000)); }

int32_t LongPath(PlotSession& session) {
  // One figure of 100,000 segments, zigzagging across itself.
  EXPECT_EQ(session.BeginPath(), 1);
  EXPECT_EQ(session.Polygon(Scattered(100000)), 1);
  EXPECT_EQ(session.EndPath(), 1);
  return session.FillPath();
}

int32_t LongTexts(PlotSession& session) {
  const std::u16string text(20000, u'x');
  for (int k = 0; k < 1000; ++k) {
    const int32_t answer = session.Text(0, 0, 100, 0, 0, "Arial", text);
    if (answer != 1) return answer;
  }
  return 1;
}

class DocumentLimits : public ::testing::TestWithParam<LimitCase> {};

TEST_P(DocumentLimits, TheCallThatPassesALimitFailsTheDocument) {
  const LimitCase c = GetParam();
  ScopedVariable limit(c.variable, c.value);
  PlotSession session;
  const std::string path = session.Path("big.jww");
  ASSERT_EQ(session.Start("doc", path.c_str()), 1);
  EXPECT_EQ(session.Polyline({{0, 0}, {10, 10}}), 1);
  platform::SetLastError(0);
  EXPECT_EQ(c.draw(session), 0);
  EXPECT_EQ(platform::LastError(), c.error);
  if (c.error == kEntityLimitError) {
    // Stopped as soon as the limit was reached, not after making everything.
    EXPECT_EQ(session.job().entityCount, std::stoull(c.value));
  }
  // Every later drawing call answers 0 too, without work.
  const size_t entities = session.document().entities.drawOrder.size();
  EXPECT_EQ(session.Polyline({{0, 0}, {10, 10}}), 0);
  EXPECT_EQ(session.Pen(0, 1), 0);
  EXPECT_EQ(session.document().entities.drawOrder.size(), entities);
  platform::SetLastError(0);
  EXPECT_EQ(session.End(), 0);
  EXPECT_EQ(platform::LastError(), c.error);
  EXPECT_FALSE(std::filesystem::exists(path));
  // The next document starts within the limits again.
  session.context.documentOpen = 0;
  ASSERT_EQ(session.StartInFolder("small.jww"), 1);
  EXPECT_EQ(session.Polyline({{0, 0}, {10, 10}}), 1);
  EXPECT_EQ(session.End(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DocumentLimits,
    ::testing::Values(
        LimitCase{"ScatteredPolygon", kMaxEntitiesVariable, "1000", kEntityLimitError,
                  &ScatteredPolygon},
        LimitCase{"PathOf100000Segments", kMaxEntitiesVariable, "5000", kEntityLimitError,
                  &LongPath},
        LimitCase{"TextsPastTheMemory", kMaxEntityMegabytesVariable, "1",
                  kEntityMemoryLimitError, &LongTexts}),
    [](const ::testing::TestParamInfo<LimitCase>& info) { return std::string(info.param.name); });

TEST(DocumentLimits, DefaultsAndTheirVariables) {
  ScopedVariable entities(kMaxEntitiesVariable, "");
  ScopedVariable megabytes(kMaxEntityMegabytesVariable, "");
  EXPECT_EQ(DocumentLimitsFromEnvironment().entities, 20000000u);
  EXPECT_EQ(DocumentLimitsFromEnvironment().bytes, 2048ull * 1024 * 1024);
  struct {
    const char* text;
    uint64_t entities;
  } cases[] = {{"123", 123}, {"0", 20000000}, {"-5", 20000000}, {"12x", 20000000},
               {"99999999999999999999999", 20000000}};
  for (const auto& c : cases) {
    ScopedVariable set(kMaxEntitiesVariable, c.text);
    EXPECT_EQ(DocumentLimitsFromEnvironment().entities, c.entities) << c.text;
  }
}

}  // namespace
}  // namespace tarvo::testing
