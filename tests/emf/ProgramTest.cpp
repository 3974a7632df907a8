// `tarvo plot` with metafiles: one drawing per input, bad inputs reported
// and left without output, the others converted all the same.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/LittleEndian.h"
#include "jww/Reader.h"
#include "tests/emf/SynthEmf.h"
#include "tests/support/RunTarvo.h"
#include "tests/support/TempFolder.h"

namespace tarvo::emf::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using tarvo::testing::ReadFile;
using tarvo::testing::RunOptions;
using tarvo::testing::RunResult;
using tarvo::testing::RunTarvo;
using tarvo::testing::Words;

// Every test works in a temporary folder of its own, and the command runs there too. That is why
// the messages and output paths checked below are relative names such as "big.emf" or "out/c.jww".
class Program : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directories(dir_ / "home"); }

  /// tarvo plot ARGS in the test's folder, with a host folder of its own;
  /// `environment` adds a variable (NAME=VALUE).
  RunResult Tarvo(const std::string& args, const std::string& environment = "") {
    RunOptions options;
    options.folder = dir_.string();
    options.environment = {{"TARVO_HOME", (dir_ / "home").string()}};
    // The split is at the first '=', so a value may contain more of them.
    // "TARVO_MAX_ENTITIES=1000" becomes that name and "1000"; text without '=', such as the empty
    // default, adds nothing.
    if (const size_t equals = environment.find('='); equals != std::string::npos)
      options.environment[environment.substr(0, equals)] = environment.substr(equals + 1);
    return RunTarvo(Words("plot " + args), options);
  }

  // copy_file throws if the target exists or its folder is missing, so each name is used once per
  // test and subfolders are made first.
  void Copy(const std::string& sample, const std::string& name) {
    fs::copy_file(std::string(TARVO_SAMPLES_DIR) + "/emf/" + sample, dir_ / name);
  }

  // Reads the drawing back instead of only looking for the file, so a truncated or empty output
  // counts as a failure. The path is relative to the test's folder.
  bool Decodes(const fs::path& path) {
    jww::JwwReadResult read;
    std::string error;
    return jww::ReadJwwFile((dir_ / path).string(), read, error);
  }

  // Must stay declared before dir_, which is initialised from it; members are built in declaration
  // order.
  testing::TempFolder folder_{"tarvo-emf-program"};
  fs::path dir_ = folder_.path();
};

TEST_F(Program, AFillPastTheDriversLimitNamesItsRecordAndKeepsTheOldDrawing) {
  {
    SynthEmf emf((dir_ / "big.emf").string(), 100, 100);
    emf.Brush(0x0000FF);
    // 4,000 scattered vertices: edges that cross each other everywhere.
    std::vector<U_POINTL> points;
    // A fixed seed gives the same polygon in every run; the unsigned arithmetic wraps at 32 bits
    // by definition.
    uint32_t state = 7;
    for (int k = 0; k < 4000; ++k) {
      state = state * 1103515245u + 12345u;
      // The lowest bits of such a generator repeat quickly, so they are shifted out. The first
      // state, 3429651764, gives 13397077 after the shift and so x = 77.
      const int32_t x = static_cast<int32_t>((state >> 8) % 1000);
      state = state * 1103515245u + 12345u;
      points.push_back(point32_set(x, static_cast<int32_t>((state >> 8) % 1000)));
    }
    emf.Add(U_EMRPOLYGON_set(SynthEmf::NoBounds(), static_cast<uint32_t>(points.size()),
                             points.data()));
    emf.Finish();
  }
  // Takes the name the output would get, so the last check shows that a failed run leaves an
  // existing drawing alone.
  std::ofstream(dir_ / "big.jww") << "the old drawing";
  RunResult run = Tarvo("big.emf", "TARVO_MAX_ENTITIES=1000");
  EXPECT_EQ(run.status, 1);
  // Checked in pieces, because the record's number and offset are left open here.
  EXPECT_THAT(run.err, HasSubstr("big.emf: record "));
  EXPECT_THAT(run.err, HasSubstr(" (EMR_POLYGON) at offset "));
  EXPECT_THAT(run.err, HasSubstr(": the drawing passes the driver's limit of 1000 entities "
                                 "(TARVO_MAX_ENTITIES sets it)\n"));
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(ReadFile(dir_ / "big.jww"), "the old drawing");
}

TEST_F(Program, BatchConvertsEveryGoodInputAndReportsTheBadOnes) {
  Copy("inkscape/lines.emf", "a.emf");
  Copy("gnuplot/plot.emf", "b.emf");
  // The bad input stands second on the command line, so a run that stopped at the first failure
  // would leave b and c unconverted.
  std::ofstream(dir_ / "bad.emf") << "not a metafile";
  Copy("inkscape/text.emf", "c.emf");
  for (const char* jobs : {"", "--jobs 3"}) {
    // Without this the second round could pass on drawings left by the first.
    fs::remove_all(dir_ / "out");
    RunResult run = Tarvo(std::string("a.emf bad.emf b.emf c.emf -o out/ ") + jobs);
    // One failed input is enough for status 1, though three drawings were written.
    EXPECT_EQ(run.status, 1) << jobs;
    EXPECT_TRUE(Decodes("out/a.jww"));
    EXPECT_TRUE(Decodes("out/b.jww"));
    EXPECT_TRUE(Decodes("out/c.jww"));
    EXPECT_FALSE(fs::exists(dir_ / "out/bad.jww"));
    EXPECT_THAT(run.err, HasSubstr("bad.emf: "));
    EXPECT_THAT(run.err, HasSubstr("tarvo plot: 1 of 4 inputs failed: bad.emf"));
    EXPECT_THAT(run.out, HasSubstr("wrote out/c.jww"));
  }
}

TEST_F(Program, DrawingGoesBesideTheInputByDefault) {
  fs::create_directories(dir_ / "sub");
  Copy("fig2dev/shapes.emf", "sub/shapes.emf");
  RunResult run = Tarvo("sub/shapes.emf");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(Decodes("sub/shapes.jww"));
}

TEST_F(Program, HostileFileStopsWithTheRecordAndLeavesNoDrawing) {
  std::vector<char> bytes;
  {
    // The sound file is written outside the test's folder; only the damaged copy goes there.
    SynthEmf emf(TempPath("hostile-program.emf"), 20, 20);
    emf.Pen(0, 0);
    U_POINT16 line[2] = {point16_set(0, 0), point16_set(10, 0)};
    emf.Add(U_EMRPOLYLINE16_set(SynthEmf::NoBounds(), 2, line));
    bytes = emf.Finish();
  }
  // The polyline's point count (the fourth record, after the pen's two).
  const uint32_t header = LoadLE<uint32_t>(bytes.data() + 4);
  const uint32_t pen = LoadLE<uint32_t>(bytes.data() + header + 4);
  const uint32_t select = LoadLE<uint32_t>(bytes.data() + header + pen + 4);
  uint32_t at = header + pen + select;
  // The count follows type, size and a 16-byte bounds rectangle. 0x40000001 points of 4 bytes wrap
  // to 4 bytes in 32 bits, which would seem to fit, so the check must multiply in a wider type.
  StoreLE<uint32_t>(bytes.data() + at + 24, 0x40000001);
  std::ofstream(dir_ / "hostile.emf", std::ios::binary).write(bytes.data(), bytes.size());
  RunResult run = Tarvo("hostile.emf");
  EXPECT_EQ(run.status, 1);
  // The whole error output is compared, so a second line or a summary for a single input would
  // fail the test.
  EXPECT_EQ(
      run.err,
      "hostile.emf: record 4 (EMR_POLYLINE16) at offset " + std::to_string(at) +
          ": 1073741825 points of 4 bytes do not fit in the record's 36 bytes\n");  // 28 + 2 x 4
  EXPECT_FALSE(fs::exists(dir_ / "hostile.jww"));
}

TEST_F(Program, EmfPlusOnlyIsRefused) {
  std::vector<char> bytes;
  {
    SynthEmf emf(TempPath("plusonly-program.emf"), 20, 20);
    const char plus[16] = {'E',  'M', 'F', '+', 0x01, 0x40, 0x01, 0x00,
                           0x10, 0,   0,   0,   0x04, 0,    0,    0};
    // The comment is the only record added, so the file has nothing that plain GDI replay could
    // draw.
    emf.Add(U_EMRCOMMENT_set(sizeof(plus), plus));
    bytes = emf.Finish();
  }
  std::ofstream(dir_ / "plus.emf", std::ios::binary).write(bytes.data(), bytes.size());
  RunResult run = Tarvo("plus.emf");
  EXPECT_EQ(run.status, 1);
  EXPECT_THAT(run.err, HasSubstr("plus.emf: the drawing is in EMF+ records only"));
  EXPECT_FALSE(fs::exists(dir_ / "plus.jww"));
}

TEST_F(Program, JobsNeedsACount) {
  Copy("inkscape/lines.emf", "a.emf");
  // Status 2 marks a wrong command line, as against 1 for an input that failed. The input is a
  // good one, so only the option can be the cause.
  EXPECT_EQ(Tarvo("a.emf --jobs 0").status, 2);
  EXPECT_EQ(Tarvo("a.emf --jobs").status, 2);
}

}  // namespace
}  // namespace tarvo::emf::test
