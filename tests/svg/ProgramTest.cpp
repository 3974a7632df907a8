// `tarvo plot` with SVG documents: one drawing each; a bad document is
// reported and leaves no drawing, the others are converted all the same.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "jww/Reader.h"
#include "tests/support/RunTarvo.h"
#include "tests/support/TempFolder.h"

namespace tarvo::svg::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Runs the program once on two good documents with a broken one between them, then checks exit
// status, both output streams and the files left behind; the good document after the broken one
// shows that a failure does not end the run.
TEST(Program, PlotsEachDocumentAndReportsTheBadOne) {
  const testing::TempFolder folder("tarvo-svg-program");
  const fs::path dir = folder.path();
  fs::create_directories(dir / "home");
  fs::copy_file(std::string(TARVO_SAMPLES_DIR) + "/emf/fills.svg", dir / "fills.svg");
  fs::copy_file(std::string(TARVO_SAMPLES_DIR) + "/svg/gnuplot/plot.svg", dir / "plot.svg");
  // The root element is never closed, so this is not well-formed XML. The stream is a temporary,
  // so the file is flushed and closed before the program starts.
  std::ofstream(dir / "bad.svg") << "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect/>";
  testing::RunOptions options;
  options.folder = dir.string();
  // A home inside the temporary folder keeps the run apart from the user's own settings.
  options.environment = {{"TARVO_HOME", (dir / "home").string()}};
  const testing::RunResult run =
      testing::RunTarvo({"plot", "fills.svg", "bad.svg", "plot.svg", "-o", "out/"}, options);
  EXPECT_EQ(run.status, 1);
  const std::string& out = run.out;
  const std::string& err = run.err;
  EXPECT_THAT(out, HasSubstr("wrote out/fills.jww\n"));
  EXPECT_THAT(out, HasSubstr("wrote out/plot.jww\n"));
  EXPECT_THAT(err, HasSubstr("bad.svg: not a readable SVG document: "));
  EXPECT_THAT(err, HasSubstr("1 of 3 inputs failed: bad.svg"));
  EXPECT_FALSE(fs::exists(dir / "out/bad.jww"));
  for (const char* name : {"out/fills.jww", "out/plot.jww"}) {
    jww::JwwReadResult read;
    std::string error;
    EXPECT_TRUE(jww::ReadJwwFile((dir / name).string(), read, error)) << name << ": " << error;
    // A drawing that can be read but holds nothing would pass the check above.
    EXPECT_FALSE(read.document.entities.drawOrder.empty()) << name;
  }
}

}  // namespace
}  // namespace tarvo::svg::test
