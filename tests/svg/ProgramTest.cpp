// `tarvo plot` with SVG documents: one drawing each; a bad document is
// reported and leaves no drawing, the others are converted all the same.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "jww/Reader.h"

namespace tarvo::svg::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Program, PlotsEachDocumentAndReportsTheBadOne) {
  fs::path dir = fs::temp_directory_path() / ("tarvo_svg_tests_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "home");
  fs::copy_file(std::string(TARVO_SAMPLES_DIR) + "/emf/fills.svg", dir / "fills.svg");
  fs::copy_file(std::string(TARVO_SAMPLES_DIR) + "/svg/gnuplot/plot.svg", dir / "plot.svg");
  std::ofstream(dir / "bad.svg") << "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect/>";
  const char* bin = std::getenv("TARVO_BIN_DIR");
  std::string tarvo = (fs::path(bin != nullptr ? bin : TARVO_BINARY_DIR "/bin") / "tarvo").string();
  std::string command = "cd '" + dir.string() + "' && TARVO_HOME='" + (dir / "home").string() +
                        "' '" + tarvo +
                        "' plot fills.svg bad.svg plot.svg -o out/ >out.txt 2>err.txt </dev/null";
  int status = std::system(command.c_str());
  EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1);
  std::string out = Slurp(dir / "out.txt"), err = Slurp(dir / "err.txt");
  EXPECT_THAT(out, HasSubstr("wrote out/fills.jww\n"));
  EXPECT_THAT(out, HasSubstr("wrote out/plot.jww\n"));
  EXPECT_THAT(err, HasSubstr("bad.svg: not a readable SVG document: "));
  EXPECT_THAT(err, HasSubstr("1 of 3 inputs failed: bad.svg"));
  EXPECT_FALSE(fs::exists(dir / "out/bad.jww"));
  for (const char* name : {"out/fills.jww", "out/plot.jww"}) {
    jww::JwwReadResult read;
    std::string error;
    EXPECT_TRUE(jww::ReadJwwFile((dir / name).string(), read, error)) << name << ": " << error;
    EXPECT_FALSE(read.document.entities.drawOrder.empty()) << name;
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace tarvo::svg::test
