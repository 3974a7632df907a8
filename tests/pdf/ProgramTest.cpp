// `tarvo plot` with PDF documents: a drawing per page, --pages, the report
// of what was not drawn, and bad documents leaving nothing behind.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "jww/Reader.h"
#include "tests/pdf/MakePdf.h"
#include "tests/support/RunTarvo.h"
#include "tests/support/TempFolder.h"

namespace tarvo::pdf::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using tarvo::testing::RunOptions;
using tarvo::testing::RunResult;
using tarvo::testing::RunTarvo;
using tarvo::testing::Words;

class Program : public ::testing::Test {
 protected:
  // The folder that TARVO_HOME names is made first, so a run finds it in place rather than
  // depending on the program to create it.
  void SetUp() override { fs::create_directories(dir_ / "home"); }

  /// tarvo plot ARGS in the test's folder, with a host folder of its own.
  RunResult Tarvo(const std::string& args) {
    RunOptions options;
    options.folder = dir_.string();
    options.environment = {{"TARVO_HOME", (dir_ / "home").string()}};
    return RunTarvo(Words("plot " + args), options);
  }

  // Copies under the new name, which decides what the drawings are called. copy_file does not
  // overwrite, so a name already taken throws and fails the test; a folder inside name must exist
  // beforehand.
  void Copy(const std::string& sample, const std::string& name) {
    fs::copy_file(std::string(TARVO_SAMPLES_DIR) + "/" + sample, dir_ / name);
  }

  // Reads the drawing back with the JWW reader, so a file that is merely present but cut short or
  // malformed does not pass. The reader's error text is dropped.
  bool Decodes(const fs::path& path) {
    jww::JwwReadResult read;
    std::string error;
    return jww::ReadJwwFile((dir_ / path).string(), read, error);
  }

  // Gives bare file names from the test's folder and all folders below it, so a drawing left in
  // out/ is found too. Directory iteration has no promised order, hence the sort before tests
  // compare the list.
  std::vector<std::string> Drawings() {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(dir_))
      if (entry.path().extension() == ".jww") names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  // Must stay above dir_: members are initialised in the order of declaration, and dir_ takes its
  // path from this one.
  testing::TempFolder folder_{"tarvo-pdf-program"};
  fs::path dir_ = folder_.path();
};

TEST_F(Program, EveryPageOfSeveralIsADrawingOfItsOwn) {
  Copy("pdf/ghostscript/pages.pdf", "plan.pdf");
  RunResult run = Tarvo("plan.pdf");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "wrote plan-1.jww\nwrote plan-2.jww\nwrote plan-3.jww\n");
  for (const char* name : {"plan-1.jww", "plan-2.jww", "plan-3.jww"}) EXPECT_TRUE(Decodes(name));
}

TEST_F(Program, OnePageDocumentGivesOneDrawingOfItsName) {
  Copy("pdf/inkscape/lines.pdf", "lines.pdf");
  // Nothing here creates out/. The slash at the end makes it a folder, and the drawing keeps the
  // input's name without a page number.
  RunResult run = Tarvo("lines.pdf -o out/");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "wrote out/lines.jww\n");
  EXPECT_TRUE(Decodes("out/lines.jww"));
}

TEST_F(Program, PagesPicksPagesAndNamesThemByNumber) {
  Copy("pdf/ghostscript/pages.pdf", "plan.pdf");
  // With -o naming a file, the page number goes before the extension. It is the page's number in
  // the document, not a running count, so pages 1 and 3 give drawing-1 and drawing-3.
  RunResult run = Tarvo("plan.pdf --pages 1,3 -o drawing.jww");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "wrote drawing-1.jww\nwrote drawing-3.jww\n");
  // The exact list also shows that page 2 was not written, nor a plain drawing.jww.
  EXPECT_EQ(Drawings(), (std::vector<std::string>{"drawing-1.jww", "drawing-3.jww"}));
}

TEST_F(Program, VerboseReportsWhatEachPageLeftOut) {
  Copy("pdf/ghostscript/pages.pdf", "plan.pdf");
  RunResult run = Tarvo("plan.pdf --pages 3 --verbose");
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
  // A plot script with no drawing calls is enough: only its name matters, since it would be drawn
  // as plan-2.jww.
  std::ofstream(dir_ / "plan-2.plot") << "start\nend\n";
  fs::create_directories(dir_ / "other");
  Copy("pdf/inkscape/lines.pdf", "other/plan-3.pdf");
  // The first pair meets beside the inputs. The second meets in out/ with the script given first.
  // The third meets only through -o: plan-3.pdf has one page and becomes out/plan-3.jww, the name
  // page 3 of plan.pdf also takes.
  for (const char* args : {"plan.pdf plan-2.plot", "plan-2.plot plan.pdf -o out/",
                           "plan.pdf other/plan-3.pdf -o out/"}) {
    RunResult run = Tarvo(args);
    // A clash between inputs ends with status 2, while a document or page list that cannot be used
    // ends with 1, as the next test expects.
    EXPECT_EQ(run.status, 2) << args;
    EXPECT_THAT(run.err, HasSubstr("may both write")) << args;
    EXPECT_TRUE(Drawings().empty()) << args;
  }
  // Names that only look alike do not clash.
  RunResult apart = Tarvo("plan.pdf other/plan-3.pdf");
  // Without -o the drawings go beside their inputs, so plan-3.jww and other/plan-3.jww are two
  // different files.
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
  // In the range 2-4 pages 2 and 3 do exist, yet neither may be written: one page past the end
  // refuses the whole list. The message about 'x' is given without its line end, so more text may
  // follow it.
  const Case cases[] = {
      {"secret.pdf", "secret.pdf: the PDF is encrypted and needs a password\n"},
      {"fake.pdf", "fake.pdf: not a PDF file (no %PDF- header)\n"},
      {"plan.pdf --pages 2-4", "plan.pdf: --pages: page 4 is past the last page (3)\n"},
      {"plan.pdf --pages x", "plan.pdf: --pages: 'x' is not a page or a range of pages"},
  };
  for (const Case& c : cases) {
    RunResult run = Tarvo(c.args);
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
  // By default 316 * 316 = 99856 squares, with the long tests 1000 * 1000. Squares of 0.2 points
  // stand 0.5 apart, so none touch; with side 1000 the last one starts at 499.5 and still lies
  // inside the 500 point page.
  int side = value != nullptr && std::string(value) == "1" ? 1000 : 316;
  std::string content;
  for (int row = 0; row < side; ++row)
    for (int column = 0; column < side; ++column)
      content += std::to_string(column * 0.5) + " " + std::to_string(row * 0.5) + " 0.2 0.2 re f\n";
  // The unnamed stream is closed at the end of this statement, so the whole file is written before
  // the program opens it.
  std::ofstream(dir_ / "tiny.pdf", std::ios::binary) << MakePdf({{content, "0 0 500 500"}});
  RunResult run = Tarvo("tiny.pdf");
  ASSERT_EQ(run.status, 0) << run.err;
  jww::JwwReadResult read;
  std::string error;
  ASSERT_TRUE(jww::ReadJwwFile((dir_ / "tiny.jww").string(), read, error)) << error;
  EXPECT_EQ(read.document.entities.solids.size(), static_cast<size_t>(side) * side);
  // The draw order must hold one entry per solid; a different count would mean a lost square or an
  // extra entity.
  EXPECT_EQ(read.document.entities.drawOrder.size(), static_cast<size_t>(side) * side);
}

}  // namespace
}  // namespace tarvo::pdf::test
