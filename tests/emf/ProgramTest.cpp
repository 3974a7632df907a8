// `tarvo plot` with metafiles: one drawing per input, bad inputs reported
// and left without output, the others converted all the same.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "host/LittleEndian.h"
#include "jww/Reader.h"
#include "tests/emf/SynthEmf.h"

namespace tarvo::emf::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

struct ProgramRun {
  int status;
  std::string out, err;
};

std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class Program : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(TempPath("program")) /
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "home");
  }

  ProgramRun Tarvo(const std::string& args, const std::string& environment = "") {
    const char* bin = std::getenv("TARVO_BIN_DIR");
    std::string tarvo =
        (fs::path(bin != nullptr ? bin : TARVO_BINARY_DIR "/bin") / "tarvo").string();
    std::string command = "cd '" + dir_.string() + "' && TARVO_HOME='" + (dir_ / "home").string() +
                          "' " + environment + " '" + tarvo + "' plot " + args + " >out.txt 2>err.txt </dev/null";
    int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(dir_ / "out.txt"),
            Slurp(dir_ / "err.txt")};
  }

  void Copy(const std::string& sample, const std::string& name) {
    fs::copy_file(std::string(TARVO_SAMPLES_DIR) + "/emf/" + sample, dir_ / name);
  }

  bool Decodes(const fs::path& path) {
    jww::JwwReadResult read;
    std::string error;
    return jww::ReadJwwFile((dir_ / path).string(), read, error);
  }

  fs::path dir_;
};

TEST_F(Program, AFillPastTheDriversLimitNamesItsRecordAndKeepsTheOldDrawing) {
  {
    SynthEmf emf((dir_ / "big.emf").string(), 100, 100);
    emf.Brush(0x0000FF);
    // 4,000 scattered vertices: edges that cross each other everywhere.
    std::vector<U_POINTL> points;
    uint32_t state = 7;
    for (int k = 0; k < 4000; ++k) {
      state = state * 1103515245u + 12345u;
      const int32_t x = static_cast<int32_t>((state >> 8) % 1000);
      state = state * 1103515245u + 12345u;
      points.push_back(point32_set(x, static_cast<int32_t>((state >> 8) % 1000)));
    }
    emf.Add(U_EMRPOLYGON_set(SynthEmf::NoBounds(), static_cast<uint32_t>(points.size()),
                             points.data()));
    emf.Finish();
  }
  std::ofstream(dir_ / "big.jww") << "the old drawing";
  ProgramRun run = Tarvo("big.emf", "TARVO_MAX_ENTITIES=1000");
  EXPECT_EQ(run.status, 1);
  EXPECT_THAT(run.err, HasSubstr("big.emf: record "));
  EXPECT_THAT(run.err, HasSubstr(" (EMR_POLYGON) at offset "));
  EXPECT_THAT(run.err, HasSubstr(": the drawing passes the driver's limit of 1000 entities "
                                 "(TARVO_MAX_ENTITIES sets it)\n"));
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(Slurp(dir_ / "big.jww"), "the old drawing");
}

TEST_F(Program, BatchConvertsEveryGoodInputAndReportsTheBadOnes) {
  Copy("inkscape/lines.emf", "a.emf");
  Copy("gnuplot/plot.emf", "b.emf");
  std::ofstream(dir_ / "bad.emf") << "not a metafile";
  Copy("inkscape/text.emf", "c.emf");
  for (const char* jobs : {"", "--jobs 3"}) {
    fs::remove_all(dir_ / "out");
    ProgramRun run = Tarvo(std::string("a.emf bad.emf b.emf c.emf -o out/ ") + jobs);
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
  ProgramRun run = Tarvo("sub/shapes.emf");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(Decodes("sub/shapes.jww"));
}

TEST_F(Program, HostileFileStopsWithTheRecordAndLeavesNoDrawing) {
  std::vector<char> bytes;
  {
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
  StoreLE<uint32_t>(bytes.data() + at + 24, 0x40000001);
  std::ofstream(dir_ / "hostile.emf", std::ios::binary).write(bytes.data(), bytes.size());
  ProgramRun run = Tarvo("hostile.emf");
  EXPECT_EQ(run.status, 1);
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
    emf.Add(U_EMRCOMMENT_set(sizeof(plus), plus));
    bytes = emf.Finish();
  }
  std::ofstream(dir_ / "plus.emf", std::ios::binary).write(bytes.data(), bytes.size());
  ProgramRun run = Tarvo("plus.emf");
  EXPECT_EQ(run.status, 1);
  EXPECT_THAT(run.err, HasSubstr("plus.emf: the drawing is in EMF+ records only"));
  EXPECT_FALSE(fs::exists(dir_ / "plus.jww"));
}

TEST_F(Program, JobsNeedsACount) {
  Copy("inkscape/lines.emf", "a.emf");
  EXPECT_EQ(Tarvo("a.emf --jobs 0").status, 2);
  EXPECT_EQ(Tarvo("a.emf --jobs").status, 2);
}

}  // namespace
}  // namespace tarvo::emf::test
