// tarvo plot end to end: scripts played by the program through the driver
// module, the drawings decoded and checked against the mapping rules.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "jww/Reader.h"
#include "tests/support/TempFolder.h"
#include "tests/support/RunTarvo.h"

namespace tarvo::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::EndsWith;
using ::testing::StartsWith;

// A4 upright at 2540 dpi from the seeded paper list: 2970 tenths of a
// millimetre tall, so the page height is 2970 * 2540 / 254 device units.
constexpr double kResolution = 2540;
constexpr double kPageHeight = 29700;

double X(double x, double resolution = kResolution) { return x * (-25.4) / resolution; }
// The page height must be given in units of the same resolution: A4 upright is 29700 at 2540 dpi
// but 2970 at 254 dpi, and y = 0 gives -297 either way. The bottom of the page, y = page, lands on
// zero.
double Y(double y, double page = kPageHeight, double resolution = kResolution) {
  return (page - y) * (-25.4) / resolution;
}

// Runs the program on scripts in one temporary folder while its settings go to a second. Both last
// as long as the fixture, so the runs of one test see the settings kept by the runs before them,
// and a new test starts without them.
class PlotCommandTest : public ::testing::Test {
 protected:
  // Plays one `tarvo plot` run with folder_ as its working folder. The environment entries go in
  // with emplace, which leaves an existing key alone, so a test that has set TARVO_TRACE or
  // TARVO_DRIVER in its options keeps its own value. The folder, in contrast, is overwritten.
  RunResult Plot(std::vector<std::string> args, RunOptions options = {}) {
    args.insert(args.begin(), "plot");
    options.folder = folder_.path().string();
    options.environment.emplace("TARVO_HOME", home_.path().string());
    options.environment.emplace("TARVO_TRACE", "");
    options.environment.emplace("TARVO_DRIVER", "");
    return RunTarvo(args, options);
  }
  // Names a file in the folder the program runs in, so "plan.plot" on the command line and
  // Path("plan.plot") in the test are the same file.
  std::string Path(const std::string& name) const { return folder_ / name; }
  void Script(const std::string& name, const std::string& text) { WriteFile(Path(name), text); }

  // ASSERT macros need a function returning void, so a failed read is only recorded here and the
  // caller goes on with whatever the reader left in the document. That is why callers check sizes
  // with ASSERT_EQ or use at(0), which throws on an empty list.
  jww::JwwDocument Decode(const std::string& name) {
    jww::JwwReadResult result;
    std::string error;
    EXPECT_TRUE(jww::ReadJwwFile(Path(name), result, error)) << error;
    return result.document;
  }

  TempFolder folder_;
  // Kept apart from folder_ so that settings.bin does not turn up among the outputs: one test
  // below compares the whole listing of folder_.
  TempFolder home_;
};

// Draws one small script and compares the decoded entities field by field. The coordinates are
// chosen so that the results can be worked out by hand, and the helpers X and Y are themselves
// pinned by literals.
TEST_F(PlotCommandTest, EveryEntityAsTheMappingComputesIt) {
  // A raw string, so the doubled backslashes of the document name stand doubled in the script file
  // too.
  Script("plan.plot", R"(# one of each kind
settings paper=9 orientation=1 resolution=2540
start doc="C:\\plans\\plan.dwg" output=""
pen FF0000 250
polyline 0 0 2540 0 2540 29700
bracket 1
brush 00FF00
bracket 0
polygon 100 100 200 100 200 200
polygon 0 0 100 0 100 100 0 100
text 1000 2000 300 0 900 "Arial" "AB"
end
)");
  RunResult run = Plot({"plan.plot"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "wrote plan.jww\n");
  jww::JwwDocument drawing = Decode("plan.jww");
  const jww::EntitySet& e = drawing.entities;

  // Pure red is palette entry 0: pen colour number 102; 250 device units at
  // 2540 dpi are 2.5 hundredths of a millimetre, truncated to 2.
  jww::EntityAttributes pen;
  pen.penColour = 102;
  pen.penWidth = 2;
  // Three points make two joined lines: (0, 0) to (2540, 0), then on to (2540, 29700).
  ASSERT_EQ(e.lines.size(), 2u);
  EXPECT_EQ(e.lines[0].startX, X(0));
  // EXPECT_EQ takes -0.0 and 0.0 as equal, so the sign of the zero needs a check of its own.
  EXPECT_TRUE(std::signbit(e.lines[0].startX)) << "x * -25.4 gives -0.0 at x = 0";
  EXPECT_EQ(e.lines[0].startY, Y(0));
  // The literal guards the helper as well: (29700 - 0) * -25.4 / 2540 = -297. An error shared by Y
  // and the driver would pass the line above but not this one.
  EXPECT_EQ(e.lines[0].startY, -297.0);
  EXPECT_EQ(e.lines[0].endX, X(2540));
  EXPECT_EQ(e.lines[0].endX, -25.4);
  EXPECT_EQ(e.lines[0].endY, Y(0));
  EXPECT_EQ(e.lines[1].startX, X(2540));
  EXPECT_EQ(e.lines[1].endY, Y(29700));
  EXPECT_EQ(e.lines[1].attributes, pen);

  ASSERT_EQ(e.solids.size(), 2u);
  // Green sits in the middle byte, so this value reads the same whether red or blue is the lowest
  // byte; the check does not tell those two orders apart.
  const uint32_t green = 0x0000FF00;
  // Three corners: the last repeats; own colour (pen colour number 10).
  const jww::CDataSolid& triangle = e.solids[0];
  EXPECT_EQ(triangle.attributes.penColour, 10);
  EXPECT_EQ(triangle.colour, green);
  EXPECT_EQ(triangle.p1X, X(100));
  EXPECT_EQ(triangle.p1Y, Y(100));
  EXPECT_EQ(triangle.p2X, X(200));
  EXPECT_EQ(triangle.p3Y, Y(200));
  EXPECT_EQ(triangle.p4X, triangle.p3X);
  EXPECT_EQ(triangle.p4Y, triangle.p3Y);
  // Four corners in host order.
  const jww::CDataSolid& square = e.solids[1];
  EXPECT_EQ(square.attributes.penColour, 10);
  // The second corner is device (100, 0) and the fourth is (0, 100). A swapped or zigzag corner
  // order would exchange or move these two, so they are enough to fix the sequence.
  EXPECT_EQ(square.p2X, X(100));
  EXPECT_EQ(square.p2Y, Y(0));
  EXPECT_EQ(square.p4X, X(0));
  EXPECT_EQ(square.p4Y, Y(100));
  ASSERT_EQ(e.texts.size(), 1u);
  const jww::CDataMoji& text = e.texts[0];
  EXPECT_EQ(text.attributes, pen);
  EXPECT_EQ(text.startX, X(1000));
  EXPECT_EQ(text.startY, Y(2000));
  // The float 0.1f widened to double is slightly more than 0.1, so 900 tenths of a degree come out
  // about 0.0000013 above 90. Comparing with 90.0 would fail.
  EXPECT_EQ(text.angle, 900 * double(0.1f));
  // Sizes are device units, converted like positions: 300 units are 3 mm;
  // without a width the length is height x count x 0.8.
  EXPECT_NEAR(text.height, 3.0, 1e-12);
  // Two characters, 300 units high: 300 * 2 * 0.8 = 480 units, which is 4.8 mm.
  double length = 300 * 2 * 0.8 * 25.4 / kResolution;
  // The cosine cannot be dropped as zero: the angle is a little over 90 degrees, which moves the
  // end by about 1.1e-7 mm, more than the tolerance of 1e-9. The sine differs from 1 by far less,
  // so the next line uses the plain length.
  EXPECT_NEAR(text.endX, text.startX + length * std::cos(text.angle * M_PI / 180), 1e-9);
  EXPECT_NEAR(text.endY, text.startY + length, 1e-9);
  EXPECT_EQ(text.fontName, "Arial");
  EXPECT_EQ(text.text, "AB");
  EXPECT_EQ(text.textType, 0u);

  // The entities are stored in one list per kind; drawOrder holds the sequence across the lists.
  // Two lines, two solids and one text must come back in the order the script drew them.
  std::vector<int32_t> kinds;
  for (const jww::DrawOrderEntry& entry : e.drawOrder) kinds.push_back(entry.kind);
  EXPECT_EQ(kinds, (std::vector<int32_t>{1, 1, 5, 5, 4}));
}

// A trace written during one run is itself an input for the next. Replaying it must reproduce the
// drawing byte for byte, whatever settings were kept in between, while options on the command line
// still change the result.
TEST_F(PlotCommandTest, TraceReplayGivesTheSameBytes) {
  std::string sample = std::string(TARVO_SOURCE_DIR) + "/examples/sample.plot";
  RunOptions traced;
  traced.environment["TARVO_TRACE"] = Path("trace.txt");
  RunResult first = Plot({sample, "-o", "first.jww"}, traced);
  ASSERT_EQ(first.status, 0) << first.err;
  RunResult replay = Plot({"trace.txt", "-o", "replay.jww"});
  ASSERT_EQ(replay.status, 0) << replay.err;
  std::string original = ReadFile(Path("first.jww"));
  // Two drawings without entities could match as well, so the size is checked before the
  // comparison. Comparing inside EXPECT_TRUE keeps a failure from printing both binary files.
  ASSERT_GT(original.size(), 14368u) << "a header and entities";
  EXPECT_TRUE(ReadFile(Path("replay.jww")) == original);
  // The same again over other kept settings: the trace carries its own.
  RunResult landscape = Plot({"trace.txt", "-o", "other.jww", "--landscape", "--precision", "0.1"});
  ASSERT_EQ(landscape.status, 0) << landscape.err;
  EXPECT_FALSE(ReadFile(Path("other.jww")) == original) << "the options hold over the trace";
  // The run before this one succeeded, so landscape and 0.1 mm are now the kept settings. Equal
  // bytes here show that the settings in the trace win over the kept ones.
  RunResult again = Plot({"trace.txt", "-o", "again.jww"});
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_TRUE(ReadFile(Path("again.jww")) == original);
}

TEST_F(PlotCommandTest, TraceReplayKeepsCodePageNamesAndTexts) {
  // A face and a text in Japanese, a zero unit and a lone surrogate in a text,
  // a pen colour with a top byte.
  Script("ja.plot",
         "start doc=\"\xE5\x9B\xB3\xE9\x9D\xA2\" output=\"\"\n"
         "pen 02FF8000 250\n"
         "text 100 200 300 0 900 \"\xEF\xBC\xAD\xEF\xBC\xB3 \xE3\x82\xB4\xE3\x82\xB7"
         "\xE3\x83\x83\xE3\x82\xAF\" \"\xE6\x97\xA5\xE6\x9C\xAC\\u0000x\\ud800\"\n"
         "end\n");
  RunOptions traced;
  traced.environment["TARVO_TRACE"] = Path("ja-trace.txt");
  RunResult first = Plot({"ja.plot", "-o", "first.jww"}, traced);
  ASSERT_EQ(first.status, 0) << first.err;
  RunResult replay = Plot({"ja-trace.txt", "-o", "replay.jww"});
  ASSERT_EQ(replay.status, 0) << replay.err << ReadFile(Path("ja-trace.txt"));
  EXPECT_TRUE(ReadFile(Path("replay.jww")) == ReadFile(Path("first.jww")));
  jww::JwwDocument drawing = Decode("first.jww");
  ASSERT_EQ(drawing.entities.texts.size(), 1u);
  // The face reaches the drawing in CP932: "ＭＳ ゴシック".
  EXPECT_EQ(drawing.entities.texts[0].fontName,
            "\x82\x6C\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4E");
}

TEST_F(PlotCommandTest, SettingsOptionsAreKeptBetweenRuns) {
  Script("dot.plot", "start\npolyline 254 0 0 0\nend\n");
  // The steps build on each other and must run in this order: a step without an option expects
  // what an earlier one left. A precision of 0.1, 0.01 or 0.001 mm means 254, 2540 or 25400 dpi,
  // so device x = 254 becomes -25.4, -2.54 or -0.254 mm.
  struct Step {
    std::vector<std::string> options;
    double x, y;  // the drawing point of device (254, 0)
  } steps[] = {
      {{}, X(254), Y(0)},
      // A4 on its side: the page is 2100 tenths of a millimetre tall.
      {{"--landscape"}, X(254), Y(0, 21000)},
      {{}, X(254), Y(0, 21000)},
      {{"--portrait", "--precision", "0.1"}, X(254, 254), Y(0, 2970, 254)},
      {{"--paper", "a3", "--precision=0.001"}, X(254, 25400), Y(0, 420000, 25400)},
      {{"--paper", "9", "--precision", "0.01"}, X(254), Y(0)},
  };
  for (const Step& step : steps) {
    std::vector<std::string> args = {"dot.plot"};
    args.insert(args.end(), step.options.begin(), step.options.end());
    RunResult run = Plot(args);
    ASSERT_EQ(run.status, 0) << run.err;
    jww::JwwDocument drawing = Decode("dot.jww");
    ASSERT_EQ(drawing.entities.lines.size(), 1u);
    EXPECT_EQ(drawing.entities.lines[0].startX, step.x) << ::testing::PrintToString(step.options);
    EXPECT_EQ(drawing.entities.lines[0].startY, step.y) << ::testing::PrintToString(step.options);
  }
  EXPECT_EQ(fs::file_size(home_ / "settings.bin"), 1180u);
}

// Settings rank in this order: command-line options, then the script's settings line, then what an
// earlier run kept. The second half checks that a failing run changes nothing in the kept file.
TEST_F(PlotCommandTest, OptionsHoldOverTheScriptsSettingsAndAreKeptOnlyAfterSuccess) {
  // The script asks for A4 upright at 0.01 mm; the options win for the run.
  Script("a4.plot",
         "settings paper=9 orientation=1 resolution=2540\nstart\npolyline 254 0 0 100\nend\n");
  // The script names paper, orientation and resolution, so nothing leaks from case to case. The
  // third case follows a landscape run, yet its page is 29700 x 42000: paper A3 from the option,
  // upright from the script.
  struct Case {
    std::vector<std::string> options;
    double resolution, pageHeight;  // what the page is with the options
    const char* page;
  } cases[] = {
      {{}, 2540, 29700, "page 21000 x 29700 device units at 2540 dpi"},
      // A3 on its side is as tall as A4 upright: the same page height.
      {{"--paper", "a3", "--landscape"}, 2540, 29700, "page 42000 x 29700 device units at 2540"},
      {{"--paper", "A3"}, 2540, 42000, "page 29700 x 42000 device units at 2540 dpi"},
      {{"--paper", "a3", "--landscape", "--precision", "0.1"},
       254,
       2970,
       "page 4200 x 2970 device units at 254 dpi"},
      {{"--portrait", "--precision", "0.001"}, 25400, 297000, "page 210000 x 297000"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"a4.plot", "--verbose"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    RunResult run = Plot(args);
    const std::string name = ::testing::PrintToString(c.options);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.err, HasSubstr(c.page)) << name;
    // Copied by value, because the decoded document is a temporary that is gone at the end of this
    // statement; a reference into its list would dangle.
    const jww::CDataSen line = Decode("a4.jww").entities.lines.at(0);
    EXPECT_EQ(line.startX, X(254, c.resolution)) << name;
    EXPECT_EQ(line.startY, Y(0, c.pageHeight, c.resolution)) << name;
    EXPECT_EQ(line.endX, X(0, c.resolution)) << name;
    EXPECT_EQ(line.endY, Y(100, c.pageHeight, c.resolution)) << name;
  }

  // A run that fails keeps nothing: the last good run's settings stay.
  const std::string kept = ReadFile(home_ / "settings.bin");
  Script("bad.plot", "start\npolyline 0\nend\n");
  Script("dot.plot", "start\npolyline 254 0 0 0\nend\n");
  EXPECT_EQ(Plot({"bad.plot", "--paper", "a3", "--precision", "0.1"}).status, 1);
  // The first input is sound and the second fails. The run as a whole then counts as failed, so
  // --landscape must not be kept.
  EXPECT_EQ(Plot({"dot.plot", "bad.plot", "--landscape"}).status, 1);
  EXPECT_EQ(ReadFile(home_ / "settings.bin"), kept);
  ASSERT_EQ(Plot({"dot.plot"}).status, 0);
  // 254 units give -0.254 mm, which is the 0.001 mm precision of the last successful case. The 0.1
  // mm asked for by the failed run would give -25.4.
  EXPECT_EQ(Decode("dot.jww").entities.lines.at(0).startX, X(254, 25400));
}

TEST_F(PlotCommandTest, TheSamplePlanOnA3) {
  const std::string sample = std::string(TARVO_SOURCE_DIR) + "/examples/sample.plot";
  fs::copy_file(sample, Path("sample.plot"));
  ASSERT_EQ(Plot({"sample.plot", "-o", "a4.jww"}).status, 0);
  ASSERT_EQ(Plot({"sample.plot", "-o", "a3.jww", "--paper", "a3", "--portrait"}).status, 0);
  const jww::JwwDocument a4 = Decode("a4.jww"), a3 = Decode("a3.jww");
  ASSERT_EQ(a4.entities.lines.size(), a3.entities.lines.size());
  // Without any lines the loops below would check nothing and still pass.
  ASSERT_FALSE(a4.entities.lines.empty());
  // The plan keeps its device points; the taller page (4200 instead of 2970
  // tenths of a millimetre) puts every point 123 mm lower in the drawing.
  for (size_t k = 0; k < a4.entities.lines.size(); ++k) {
    // The page height does not enter the formula for x, so x is equal to the last bit. For y the
    // pages differ by 12300 units, 12300 * -25.4 / 2540 = -123, and rounding calls for a
    // tolerance.
    EXPECT_EQ(a3.entities.lines[k].startX, a4.entities.lines[k].startX) << k;
    EXPECT_NEAR(a3.entities.lines[k].startY, a4.entities.lines[k].startY - 123.0, 1e-9) << k;
    EXPECT_NEAR(a3.entities.lines[k].endY, a4.entities.lines[k].endY - 123.0, 1e-9) << k;
  }
  // A3 on its side is 2970 tenths of a millimetre tall, as A4 upright is:
  // the page is wider, and the plan's points land where they did on A4.
  RunResult landscape =
      Plot({"sample.plot", "-o", "a3l.jww", "--paper", "a3", "--landscape", "--verbose"});
  ASSERT_EQ(landscape.status, 0) << landscape.err;
  EXPECT_THAT(landscape.err, HasSubstr("page 42000 x 29700 device units at 2540 dpi"));
  const jww::JwwDocument a3l = Decode("a3l.jww");
  ASSERT_EQ(a3l.entities.lines.size(), a4.entities.lines.size());
  // With the same page height, the same arithmetic runs on the same numbers, so whole entities can
  // be compared exactly.
  for (size_t k = 0; k < a4.entities.lines.size(); ++k)
    EXPECT_EQ(a3l.entities.lines[k], a4.entities.lines[k]) << k;
}

// Two scripts in one run: a.plot sets 254 dpi and gets -25.4 for x = 254, while b.plot, played
// after it, still gets -2.54 from the default.
TEST_F(PlotCommandTest, ScriptSettingsHoldForThatScriptOnly) {
  Script("a.plot", "settings resolution=254\nstart\npolyline 254 0 0 0\nend\n");
  Script("b.plot", "start\npolyline 254 0 0 0\nend\n");
  RunResult run = Plot({"a.plot", "b.plot"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "wrote a.jww\nwrote b.jww\n");
  EXPECT_EQ(Decode("a.jww").entities.lines.at(0).startX, X(254, 254));
  EXPECT_EQ(Decode("b.jww").entities.lines.at(0).startX, X(254));
  RunResult again = Plot({"a.plot"});
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(Decode("b.jww").entities.lines.at(0).startX, X(254)) << "b.jww untouched";
}

// An existing folder is recognised without a closing slash. A folder that is not there yet needs
// the slash to be taken as one, and is then created with its parents. Any other name ending in
// .jww is the drawing itself.
TEST_F(PlotCommandTest, OutputsGoBesideTheInputOrWhereOSays) {
  fs::create_directories(Path("sub"));
  fs::create_directories(Path("existing"));
  Script("sub/a.plot", "start\nend\n");
  struct Case {
    std::vector<std::string> args;
    const char* wrote;
  } cases[] = {
      {{"sub/a.plot"}, "wrote sub/a.jww\n"},
      {{"sub/a.plot", "-o", "existing"}, "wrote existing/a.jww\n"},
      {{"sub/a.plot", "-o", "new/deeper/"}, "wrote new/deeper/a.jww\n"},
      {{"sub/a.plot", "--output=named.jww"}, "wrote named.jww\n"},
  };
  for (const Case& c : cases) {
    RunResult run = Plot(c.args);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, c.wrote);
  }
  for (const char* name : {"sub/a.jww", "existing/a.jww", "new/deeper/a.jww", "named.jww"})
    EXPECT_TRUE(fs::exists(Path(name))) << name;
}

// Status 1 stands for an input that could not be opened, status 2 for a folder given where a file
// belongs.
TEST_F(PlotCommandTest, InputsThatCannotBeReadNameTheSystemsReason) {
  fs::create_directories(Path("plans.plot"));
  fs::create_directories(Path("drawings"));
  Script("locked.plot", "start\nend\n");
  fs::permissions(Path("locked.plot"), fs::perms::none);
  const bool root = ReadFile(Path("locked.plot")) == "start\nend\n";  // root reads anyway
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* message;
  } cases[] = {
      {{"none.plot"}, 1, "cannot open none.plot: No such file or directory\n"},
      {{"none.emf"}, 1, "cannot open none.emf: No such file or directory\n"},
      {{"plans.plot"}, 2, "tarvo plot: plans.plot is a folder, not a file to plot; "},
      {{"drawings"},
       2,
       "tarvo plot: drawings is a folder, not a file to plot; name the files "
       "in it (for example drawings/*.emf)\n"},
      {{"locked.plot"}, 1, root ? nullptr : "cannot open locked.plot: Permission denied\n"},
  };
  for (const Case& c : cases) {
    // The permission case has no message when the test user can read the locked file anyway, since
    // the refusal it waits for would not come.
    if (c.message == nullptr) continue;
    RunResult run = Plot(c.args);
    EXPECT_EQ(run.status, c.status) << c.message;
    EXPECT_THAT(run.err, StartsWith(c.message));
  }
}

TEST_F(PlotCommandTest, SameNamesFromSeveralFoldersKeepTheirFoldersBelowO) {
  for (const char* name :
       {"site/a/plan.plot", "site/b/plan.plot", "site/b/c/plan.plot", "site/b/other.plot"}) {
    fs::create_directories(fs::path(Path(name)).parent_path());
    Script(name, "start\nend\n");
  }
  // Three inputs share the name plan.plot. One clash is enough to switch the whole run to keeping
  // folders, so other.plot lands in out/b too although its own name is unique.
  RunResult run = Plot({"site/a/plan.plot", "site/b/plan.plot", "site/b/c/plan.plot",
                        "site/b/other.plot", "-o", "out/"});
  ASSERT_EQ(run.status, 0) << run.err;
  // Below the folder common to the inputs (site), every input keeps its own.
  EXPECT_EQ(run.out,
            "wrote out/a/plan.jww\nwrote out/b/plan.jww\nwrote out/b/c/plan.jww\n"
            "wrote out/b/other.jww\n");
  // Names that do not clash go straight into the folder.
  RunResult flat = Plot({"site/a/plan.plot", "site/b/other.plot", "-o", "flat/"});
  ASSERT_EQ(flat.status, 0) << flat.err;
  EXPECT_EQ(flat.out, "wrote flat/plan.jww\nwrote flat/other.jww\n");
  // The same input twice still writes one drawing twice.
  RunResult twice = Plot({"site/a/plan.plot", "site/a/../a/plan.plot", "-o", "twice/"});
  EXPECT_EQ(twice.status, 2);
  EXPECT_THAT(twice.err, HasSubstr("would both write"));
}

TEST_F(PlotCommandTest, BadLinesStopWithFileAndLineAndLeaveNoFile) {
  struct Case {
    const char* script;
    const char* message;
  } cases[] = {
      {"start\npolyline 0 0 1\nend\n", "bad.plot:2: x without y: points come in pairs x y"},
      {"start\npen red 1\nend\n", "bad.plot:2: expected a colour RRGGBB, found 'red'"},
      {"start\n\n\nmove 1 2\nend\n", "bad.plot:4: unknown call 'move'"},
      {"settings paper=12345\nstart\nend\n",
       "bad.plot:1: settings refused: paper code 12345 is not in the paper list"},
  };
  for (const Case& c : cases) {
    Script("bad.plot", c.script);
    RunResult run = Plot({"bad.plot"});
    EXPECT_EQ(run.status, 1);
    // The whole of the error output is compared, so a second message or a repeated one fails the
    // test too.
    EXPECT_EQ(run.err, std::string(c.message) + "\n");
    EXPECT_FALSE(fs::exists(Path("bad.jww"))) << c.message;
  }
}

TEST_F(PlotCommandTest, FailedStartDocumentLeavesNoFile) {
  Script("plan.plot", "start doc=\"plan\" output=\"\"\npolyline 0 0 1 1\nend\n");
  // A plain file where the path needs a folder makes the creation fail for every user, root
  // included, which removed permissions would not do.
  WriteFile(Path("file"), "a plain file");
  RunResult run = Plot({"plan.plot", "-o", "file/plan.jww"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "plan.plot:1: start-document failed: cannot create file/plan.jww: Not a directory\n");
  EXPECT_EQ(run.out, "");
}

// On Linux /dev/full can be opened but refuses each write for lack of space. The failure therefore
// comes from writing the drawing and not from start-document, and the message carries no line
// number.
TEST_F(PlotCommandTest, ADeviceThatRefusesTheWritesFailsWithTheReason) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  // The script names the device within the output folder.
  Script("plan.plot", "start output=\"full\"\npolyline 0 0 10 10\nend\n");
  RunResult run = Plot({"plan.plot", "-o", "/dev/"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "plan.plot: could not write the drawing /dev/full: No space left on device\n");
  EXPECT_EQ(run.out, "");
  // Clearing up after a failure must leave the device alone; a test run as root would have the
  // rights to delete it or put a file in its place.
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

TEST_F(PlotCommandTest, ASecondStartBeforeTheEndKeepsTheFirstDrawingAsItWas) {
  WriteFile(Path("a.jww"), "the old drawing a");
  std::string script;
  // Fifty documents in a row are started and never ended, all aimed at a.jww. The expected error
  // is still a single message.
  for (int k = 0; k < 50; ++k) script += "start doc=\"a\" output=\"a.jww\"\npolyline 0 0 10 10\n";
  script += "start doc=\"b\" output=\"b.jww\"\nend\n";
  Script("two.plot", script);
  RunResult run = Plot({"two.plot", "-o", "out.jww"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "two.plot: the drawing a.jww was not written: the next start-document came before "
            "its end\n");
  EXPECT_EQ(ReadFile(Path("a.jww")), "the old drawing a");
  // Nothing of the failed input stays: neither b (new) nor a temporary file.
  std::vector<std::string> names;
  for (const auto& item : fs::directory_iterator(folder_.path()))
    names.push_back(item.path().filename().string());
  // The directory iterator gives its entries in no particular order.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"a.jww", "two.plot"}));
}

TEST_F(PlotCommandTest, ACallPastTheDriversLimitNamesItsLineAndKeepsTheOldDrawing) {
  // A small generator with a fixed seed: unsigned arithmetic wraps at 2^32, so each run gets the
  // same points. The shift drops the low bits, which vary least, and the remainder keeps
  // coordinates from 0 to 99999. A ring through such points crosses itself many times.
  auto scattered = [](int count) {
    std::string points;
    uint32_t state = 99;
    for (int k = 0; k < 2 * count; ++k) {
      state = state * 1103515245u + 12345u;
      points += " " + std::to_string((state >> 8) % 100000);
    }
    return points;
  };
  struct Case {
    const char* name;
    std::string script;
    const char* environment;
    const char* message;
  } cases[] = {
      {"polygon", "start\npolygon" + scattered(4000) + "\nend\n", "1000",
       "polygon.plot:2: the drawing passes the driver's limit of 1000 entities "
       "(TARVO_MAX_ENTITIES sets it)\n"},
      {"path", "start\nbeginpath\npolygon" + scattered(100000) + "\nendpath\nfillpath\nend\n",
       "5000",
       "path.plot:5: the drawing passes the driver's limit of 5000 entities "
       "(TARVO_MAX_ENTITIES sets it)\n"},
  };
  for (const Case& c : cases) {
    const std::string input = std::string(c.name) + ".plot";
    const std::string output = std::string(c.name) + ".jww";
    Script(input, c.script);
    WriteFile(Path(output), "the old drawing");
    RunOptions limited;
    limited.environment.emplace("TARVO_MAX_ENTITIES", c.environment);
    RunResult run = Plot({input}, limited);
    EXPECT_EQ(run.status, 1) << c.name;
    // (The triangulator may report first that the ring crosses itself.)
    EXPECT_THAT(run.err, EndsWith(c.message));
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(ReadFile(Path(output)), "the old drawing") << c.name;
  }
}

TEST_F(PlotCommandTest, SettingsThatCannotBeReadStopAndAnUnknownPaperIsNamed) {
  Script("plan.plot", "start\npolyline 0 0 10 10\nend\n");
  const std::string settings = home_ / "settings.bin";
  // A folder in place of the file makes reading fail for every user, whatever the permissions.
  fs::create_directory(settings);
  RunResult unreadable = Plot({"plan.plot"});
  EXPECT_EQ(unreadable.status, 1);
  EXPECT_EQ(unreadable.err,
            "tarvo plot: cannot read the settings file " + settings + ": Is a directory\n");
  EXPECT_FALSE(fs::exists(Path("plan.jww")));
  fs::remove(settings);

  ASSERT_EQ(Plot({"plan.plot"}).status, 0);  // keeps the default settings
  std::string block = ReadFile(settings);
  ASSERT_EQ(block.size(), 1180u);
  // The paper code is two bytes, low byte first: 12345 is 0x3039, so 0x39 goes to offset 46 and
  // 0x30 to offset 47. The size check above makes sure that both offsets exist.
  block[46] = static_cast<char>(12345 & 0xFF);  // paper code 12345
  block[47] = static_cast<char>(12345 >> 8);
  WriteFile(settings, block);
  RunResult unknown = Plot({"plan.plot"});
  EXPECT_EQ(unknown.status, 0) << unknown.err;
  EXPECT_EQ(unknown.err,
            "tarvo plot: the settings choose paper code 12345, which the paper list lacks; the "
            "driver plots on A4 (code 9, 210.0 x 297.0 mm)\n");

  WriteFile(settings, "not a settings block");
  RunResult damaged = Plot({"plan.plot"});
  EXPECT_EQ(damaged.status, 0) << damaged.err;
  EXPECT_THAT(damaged.err, HasSubstr("it is kept as " + settings + ".damaged"));
  // The unusable content is set aside under a new name and the successful run writes a fresh block
  // of the usual size in its place.
  EXPECT_EQ(ReadFile(settings + ".damaged"), "not a settings block");
  EXPECT_EQ(ReadFile(settings).size(), 1180u);
}

// The proposed name comes from the document name: the folder part goes and only the last extension
// is replaced, so site.plan.dwg becomes site.plan.jww.
TEST_F(PlotCommandTest, FileOutputWithoutATerminalTakesTheProposedName) {
  Script("ask.plot", "start doc=\"C:\\\\plans\\\\site.plan.dwg\" output=\"file:\"\nend\n");
  RunResult run = Plot({"ask.plot", "-o", "plots/"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "wrote plots/site.plan.jww\n");
  EXPECT_TRUE(fs::exists(Path("plots/site.plan.jww")));
}

// The upper-case FILE: works like file: in the test above. The question goes to the error output,
// which leaves standard output with nothing but the "wrote" line.
TEST_F(PlotCommandTest, FileOutputOnATerminalAsks) {
  Script("ask.plot", "start doc=\"site\" output=\"FILE:\"\nend\n");
  RunOptions answer;
  answer.terminal = true;
  answer.typed = "chosen.jww\n";
  RunResult chosen = Plot({"ask.plot"}, answer);
  ASSERT_EQ(chosen.status, 0) << chosen.err;
  EXPECT_THAT(chosen.err, HasSubstr("Save the drawing as [site.jww]: "));
  EXPECT_EQ(chosen.out, "wrote chosen.jww\n");
  EXPECT_TRUE(fs::exists(Path("chosen.jww")));

  // An input that ends without a line is a cancellation; the proposed name in brackets is not
  // taken by default.
  RunOptions cancel;
  cancel.terminal = true;  // end of input at once
  RunResult cancelled = Plot({"ask.plot"}, cancel);
  EXPECT_EQ(cancelled.status, 1);
  EXPECT_THAT(cancelled.err, HasSubstr("ask.plot:1: start-document failed: no file was chosen"));
  EXPECT_FALSE(fs::exists(Path("site.jww")));
}

// Only the last part of a name in the script counts, with either kind of slash as separator, so
// /tmp/../elsewhere/x.jww is written as out/x.jww. One script may also hold several documents.
TEST_F(PlotCommandTest, ScriptOutputNamesStayInTheOutputFolder) {
  Script("named.plot",
         "start output=\"/tmp/../elsewhere/x.jww\"\nend\n"
         "start output=\"C:\\\\out\\\\y.jww\"\nend\n");
  RunResult run = Plot({"named.plot", "-o", "out/"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "wrote out/x.jww\nwrote out/y.jww\n");
}

// An input that stops inside a document still succeeds with a warning, unlike a second start
// before the end, which fails the run.
TEST_F(PlotCommandTest, EndIsAddedWhenTheScriptForgetsIt) {
  Script("open.plot", "start\npolyline 0 0 10 10\n");
  RunResult run = Plot({"open.plot"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_THAT(run.err, HasSubstr("open.plot: the input ends inside a document"));
  EXPECT_EQ(Decode("open.jww").entities.lines.size(), 1u);
}

TEST_F(PlotCommandTest, UsageErrors) {
  Script("a.plot", "start\nend\n");
  Script("b.plot", "start\nend\n");
  fs::create_directories(Path("other"));
  Script("other/a.plot", "start\nend\n");
  // The link has a harmless name ending in .jww but leads to a.plot. Writing through it would
  // overwrite the input, which a comparison of the names alone would not notice.
  fs::create_symlink("a.plot", Path("link.jww"));
  struct Case {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{}, "no input given"},
      {{"a.plot", "--bogus"}, "unknown option '--bogus'"},
      {{"a.dwg"}, "a.dwg: unknown kind of input"},
      {{"a.plot", "b.plot", "-o", "x.jww"}, "with several inputs, -o names a folder"},
      {{"a.plot", "-o", "plan.svg"},
       "-o plan.svg: the drawing is a JWW file, so its name ends in .jww; for a picture of a "
       "drawing use 'tarvo view DRAWING.jww -o plan.svg'"},
      {{"a.plot", "-o", "plan"}, "so its name ends in .jww"},
      {{"a.plot", "-o", "./link.jww"}, "the drawing ./link.jww would replace an input"},
      {{"a.plot", "--precision", "0.5"}, "unknown precision '0.5'"},
      {{"a.plot", "--paper", "Z9"}, "the paper list has no paper 'Z9'; it has A"},
      {{"a.plot", "--landscape", "--portrait"}, "exclude each other"},
  };
  for (const Case& c : cases) {
    RunResult run = Plot(c.args);
    EXPECT_EQ(run.status, 2) << c.message;
    EXPECT_THAT(run.err, StartsWith("tarvo plot: "));
    EXPECT_THAT(run.err, HasSubstr(c.message));
  }
  // Usage errors are found before anything is plotted: a.plot is a valid input in most of these
  // cases, yet no drawing of it appears.
  EXPECT_FALSE(fs::exists(Path("a.jww")));
  EXPECT_EQ(ReadFile(Path("a.plot")), "start\nend\n");
  RunResult help = Plot({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_THAT(help.out, StartsWith("usage: tarvo plot INPUT..."));
}

TEST_F(PlotCommandTest, AMissingDriverModuleIsNamed) {
  Script("a.plot", "start\nend\n");
  RunOptions options;
  // Set before the call, so the emplace in Plot leaves this path in force.
  options.environment["TARVO_DRIVER"] = Path("none/Tarvo.hdi");
  RunResult run = Plot({"a.plot"}, options);
  EXPECT_EQ(run.status, 1);
  EXPECT_THAT(run.err, HasSubstr("cannot load the driver module " + Path("none/Tarvo.hdi")));
}

}  // namespace
}  // namespace tarvo::testing
