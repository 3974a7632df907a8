// `tarvo plot` with PDF documents: a drawing per page, --pages, the report
// of what was not drawn, and bad documents leaving nothing behind.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "jww/Reader.h"
#include "tests/pdf/MakePdf.h"

namespace tarvo::pdf::test {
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
    dir_ = fs::temp_directory_path() / ("tarvo_pdf_tests_" + std::to_string(::getpid())) /
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "home");
  }
  void TearDown() override { fs::remove_all(dir_.parent_path()); }

  ProgramRun Tarvo(const std::string& args) {
    const char* bin = std::getenv("TARVO_BIN_DIR");
    std::string tarvo =
        (fs::path(bin != nullptr ? bin : TARVO_BINARY_DIR "/bin") / "tarvo").string();
    std::string command = "cd '" + dir_.string() + "' && TARVO_HOME='" + (dir_ / "home").string() +
                          "' '" + tarvo + "' plot " + args + " >out.txt 2>err.txt </dev/null";
    int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(dir_ / "out.txt"),
            Slurp(dir_ / "err.txt")};
  }

  void Copy(const std::string& sample, const std::string& name) {
    fs::copy_file(std::string(TARVO_SAMPLES_DIR) + "/" + sample, dir_ / name);
  }

  bool Decodes(const fs::path& path) {
    jww::JwwReadResult read;
    std::string error;
    return jww::ReadJwwFile((dir_ / path).string(), read, error);
  }

  std::vector<std::string> Drawings() {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(dir_))
      if (entry.path().extension() == ".jww") names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir_;
};

TEST_F(Program, EveryPageOfSeveralIsADrawingOfItsOwn) {
  Copy("pdf/ghostscript/pages.pdf", "plan.pdf");
  ProgramRun run = Tarvo("plan.pdf");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "wrote plan-1.jww\nwrote plan-2.jww\nwrote plan-3.jww\n");
  for (const char* name : {"plan-1.jww", "plan-2.jww", "plan-3.jww"}) EXPECT_TRUE(Decodes(name));
}

TEST_F(Program, OnePageDocumentGivesOneDrawingOfItsName) {
  Copy("pdf/inkscape/lines.pdf", "lines.pdf");
  ProgramRun run = Tarvo("lines.pdf -o out/");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "wrote out/lines.jww\n");
  EXPECT_TRUE(Decodes("out/lines.jww"));
}

TEST_F(Program, PagesPicksPagesAndNamesThemByNumber) {
  Copy("pdf/ghostscript/pages.pdf", "plan.pdf");
  ProgramRun run = Tarvo("plan.pdf --pages 1,3 -o drawing.jww");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "wrote drawing-1.jww\nwrote drawing-3.jww\n");
  EXPECT_EQ(Drawings(), (std::vector<std::string>{"drawing-1.jww", "drawing-3.jww"}));
}

TEST_F(Program, VerboseReportsWhatEachPageLeftOut) {
  Copy("pdf/ghostscript/pages.pdf", "plan.pdf");
  ProgramRun run = Tarvo("plan.pdf --pages 3 --verbose");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_THAT(run.err, HasSubstr("plan.pdf: page 3: drawn 1 fill, 0 strokes, 2 texts; not drawn "
                                 "1 image, 1 shading, 0 patterns, 3 clips, 0 invisible texts\n"));
  EXPECT_THAT(run.err, ::testing::Not(HasSubstr("page 1:")));
}

// The pages of plan.pdf are drawn as plan-N.jww; another input whose drawing
// takes such a name is refused before anything is plotted, whichever way the
// names meet (beside the inputs or in one -o folder).
TEST_F(Program, AnInputNamedLikeAPageOfAnotherIsRefused) {
  Copy("pdf/ghostscript/pages.pdf", "plan.pdf");
  std::ofstream(dir_ / "plan-2.plot") << "start\nend\n";
  fs::create_directories(dir_ / "other");
  Copy("pdf/inkscape/lines.pdf", "other/plan-3.pdf");
  for (const char* args : {"plan.pdf plan-2.plot", "plan-2.plot plan.pdf -o out/",
                           "plan.pdf other/plan-3.pdf -o out/"}) {
    ProgramRun run = Tarvo(args);
    EXPECT_EQ(run.status, 2) << args;
    EXPECT_THAT(run.err, HasSubstr("may both write")) << args;
    EXPECT_TRUE(Drawings().empty()) << args;
  }
  // Names that only look alike do not clash.
  ProgramRun apart = Tarvo("plan.pdf other/plan-3.pdf");
  EXPECT_EQ(apart.status, 0) << apart.err;
}

TEST_F(Program, BadDocumentsAndPageListsLeaveNoDrawing) {
  Copy("pdf/qpdf/encrypted.pdf", "secret.pdf");
  Copy("pdf/ghostscript/pages.pdf", "plan.pdf");
  std::ofstream(dir_ / "fake.pdf") << "GIF89a no document";
  struct Case {
    const char* args;
    const char* message;
  };
  const Case cases[] = {
      {"secret.pdf", "secret.pdf: the PDF is encrypted and needs a password\n"},
      {"fake.pdf", "fake.pdf: not a PDF file (no %PDF- header)\n"},
      {"plan.pdf --pages 2-4", "plan.pdf: --pages: page 4 is past the last page (3)\n"},
      {"plan.pdf --pages x", "plan.pdf: --pages: 'x' is not a page or a range of pages"},
  };
  for (const Case& c : cases) {
    ProgramRun run = Tarvo(c.args);
    EXPECT_EQ(run.status, 1) << c.args;
    EXPECT_THAT(run.err, HasSubstr(c.message)) << c.args;
    EXPECT_EQ(run.out, "") << c.args;
    EXPECT_TRUE(Drawings().empty()) << c.args;
  }
}

// A page of tiny squares, a million of them with TARVO_LONG_TESTS=1 (a
// hundred thousand by default), becomes a drawing of as many solids.
TEST_F(Program, APageOfTinyPathsBecomesACompleteDrawing) {
  const char* value = std::getenv("TARVO_LONG_TESTS");
  int side = value != nullptr && std::string(value) == "1" ? 1000 : 316;
  std::string content;
  for (int row = 0; row < side; ++row)
    for (int column = 0; column < side; ++column)
      content += std::to_string(column * 0.5) + " " + std::to_string(row * 0.5) + " 0.2 0.2 re f\n";
  std::ofstream(dir_ / "tiny.pdf", std::ios::binary) << MakePdf({{content, "0 0 500 500"}});
  ProgramRun run = Tarvo("tiny.pdf");
  ASSERT_EQ(run.status, 0) << run.err;
  jww::JwwReadResult read;
  std::string error;
  ASSERT_TRUE(jww::ReadJwwFile((dir_ / "tiny.jww").string(), read, error)) << error;
  EXPECT_EQ(read.document.entities.solids.size(), static_cast<size_t>(side) * side);
  EXPECT_EQ(read.document.entities.drawOrder.size(), static_cast<size_t>(side) * side);
}

}  // namespace
}  // namespace tarvo::pdf::test
