// tarvo papers and tarvo help, run as a user runs them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "tests/support/TempFolder.h"
#include "tests/support/RunTarvo.h"

namespace tarvo::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Runs the real program against a temporary home, so that the paper list lives in files and lasts
// from one call to the next within a test. Tests change the list with one call and look at it with
// another, judging by exit status and printed text alone. Lines and Columns take the printed table
// apart. Each test gets fresh folders and so starts from an untouched list.
class PapersCommandTest : public ::testing::Test {
 protected:
  RunResult Tarvo(const std::vector<std::string>& args) {
    RunOptions options;
    options.folder = folder_.path().string();
    options.environment = {{"TARVO_HOME", home_.path().string()}, {"TARVO_DRIVER", ""}};
    return RunTarvo(args, options);
  }
  TempFolder folder_;
  TempFolder home_;
};

// A newline at the very end of the text adds no empty last line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Terminal columns up to the byte `end`: here only ASCII and three-byte
// Japanese characters, which take two columns.
size_t Columns(const std::string& line, size_t end) {
  size_t columns = 0;
  for (size_t k = 0; k < end; ++k) {
    // Plain char may be signed, which would make the bytes of Japanese characters negative and let
    // them pass as ASCII below.
    const auto c = static_cast<unsigned char>(line[k]);
    // Only the lead byte of a three-byte character counts, and its continuation bytes add nothing:
    // "Ａ４変形" is 12 bytes but 8 columns.
    if (c < 0x80)
      ++columns;
    else if ((c & 0xF0) == 0xE0)
      columns += 2;
  }
  return columns;
}

TEST_F(PapersCommandTest, ListColumnsStayAlignedWithJapaneseNames) {
  ASSERT_EQ(Tarvo({"papers", "add", "用紙サイズ特大", "1000", "700", "0", "0", "0", "0"}).status,
            0);
  ASSERT_EQ(Tarvo({"papers", "add", "Ａ４変形", "200", "280", "0", "0", "0", "0"}).status, 0);
  RunResult list = Tarvo({"papers", "list"});
  ASSERT_EQ(list.status, 0) << list.err;
  std::vector<std::string> lines = Lines(list.out);
  ASSERT_GT(lines.size(), 3u);
  // The width column ends in the same terminal column on every line.
  const std::string& header = lines[0];
  // The column just after the word WIDTH, where the right-aligned numbers must end too.
  const size_t end = Columns(header, header.find("WIDTH") + 5);
  for (const std::string& line : lines) {
    if (line == header) continue;
    // Searching for the gap from byte 7 on passes over blanks nearer the start of the line. The
    // dot after that gap belongs to the width, and dot + 2 is the end of its single decimal.
    const size_t dot = line.find('.', line.find("  ", 7));  // the first length: WIDTH
    ASSERT_NE(dot, std::string::npos) << line;
    EXPECT_EQ(Columns(line, dot + 2), end) << line;
  }
  EXPECT_THAT(list.out, HasSubstr("  用紙サイズ特大   1000.0    700.0"));
}

// One default paper is deleted and one paper added, so the reset has to restore as well as remove.
TEST_F(PapersCommandTest, ResetPutsBackTheDefaultList) {
  RunResult original = Tarvo({"papers", "list"});
  ASSERT_EQ(original.status, 0) << original.err;
  ASSERT_EQ(Tarvo({"papers", "delete", "a4"}).status, 0);
  ASSERT_EQ(Tarvo({"papers", "add", "Plan", "100", "100", "0", "0", "0", "0"}).status, 0);
  EXPECT_THAT(Tarvo({"papers", "list"}).out, Not(HasSubstr(" A4 ")));

  RunResult reset = Tarvo({"papers", "reset"});
  ASSERT_EQ(reset.status, 0) << reset.err;
  // Only the added paper is named as removed; the restored A4 is not mentioned.
  EXPECT_EQ(reset.out, "the paper list holds the 10 default papers again; removed: Plan\n");
  // The whole listing must match the first one, order and codes included.
  EXPECT_EQ(Tarvo({"papers", "list"}).out, original.out);

  // The bundled kind of script plays again on A4.
  WriteFile(folder_ / "a4.plot", "settings paper=9\nstart\nend\n");
  RunResult plot = Tarvo({"plot", "a4.plot"});
  EXPECT_EQ(plot.status, 0) << plot.err;

  RunResult extra = Tarvo({"papers", "reset", "now"});
  EXPECT_EQ(extra.status, 2);
  EXPECT_THAT(extra.err, HasSubstr("reset takes no arguments"));
}

// Sixteen processes add to one list at the same time, ten times over, to make their reads and
// writes of it overlap. Every name is unique, so a lost update shows up as a missing name.
TEST_F(PapersCommandTest, AddsAtOnceFromManyProcessesLoseNothing) {
  constexpr int kRounds = 10;
  constexpr int kProcesses = 16;
  RunOptions options;
  options.folder = folder_.path().string();
  options.environment = {{"TARVO_HOME", home_.path().string()}, {"TARVO_DRIVER", ""}};
  std::set<std::string> added;
  for (int round = 0; round < kRounds; ++round) {
    std::vector<std::vector<std::string>> runs;
    for (int k = 0; k < kProcesses; ++k) {
      const std::string name = "P" + std::to_string(round) + "-" + std::to_string(k);
      runs.push_back({"papers", "add", name, "100", "100", "0", "0", "0", "0"});
    }
    std::vector<RunResult> results = RunTarvoTogether(runs, options);
    for (int k = 0; k < kProcesses; ++k) {
      // Results are matched to runs by index; element 2 of the arguments is the paper's name.
      const std::string& name = runs[static_cast<size_t>(k)][2];
      const RunResult& run = results[static_cast<size_t>(k)];
      // A failure must say so; a success must be in the list.
      if (run.status == 0) {
        EXPECT_THAT(run.out, HasSubstr("added " + name + " (code ")) << run.err;
        added.insert(name);
      } else {
        EXPECT_THAT(run.out, Not(HasSubstr("added"))) << name;
        EXPECT_THAT(run.err, HasSubstr("tarvo papers: ")) << name;
      }
    }
  }
  // All 160 adds must succeed. The failure branch above only shows why one did not.
  EXPECT_EQ(added.size(), static_cast<size_t>(kRounds * kProcesses));
  RunResult list = Tarvo({"papers", "list"});
  ASSERT_EQ(list.status, 0) << list.err;
  std::set<std::string> listed;
  std::set<int> codes;
  size_t rows = 0;
  for (const std::string& line : Lines(list.out)) {
    std::istringstream fields(line);
    // Reads the first two fields, which is enough because the added names contain no blanks.
    std::string code, name;
    fields >> code >> name;
    if (code == "CODE") continue;
    ++rows;
    codes.insert(std::stoi(code));
    listed.insert(name);
  }
  for (const std::string& name : added) EXPECT_EQ(listed.count(name), 1u) << name << " was lost";
  // The set drops repeated codes, so it is smaller than the row count if two papers got the same
  // one.
  EXPECT_EQ(codes.size(), rows) << "two papers share a code";
}

TEST_F(PapersCommandTest, HelpCommandIsTheCommandsHelp) {
  for (const char* command : {"plot", "papers", "settings", "view", "dump"}) {
    RunResult help = Tarvo({"help", command});
    RunResult own = Tarvo({command, "--help"});
    EXPECT_EQ(help.status, 0) << command;
    EXPECT_EQ(help.out, own.out) << command;
    // Two equally empty or wrong outputs would pass the comparison above, so the text must also
    // name the command.
    EXPECT_THAT(help.out, HasSubstr(std::string("tarvo ") + command)) << command;
  }
  RunResult unknown = Tarvo({"help", "paint"});
  // An unknown command gives status 2, as the surplus argument to reset does.
  EXPECT_EQ(unknown.status, 2);
  EXPECT_THAT(unknown.err, HasSubstr("unknown command 'paint'"));
  RunResult overview = Tarvo({"help"});
  EXPECT_EQ(overview.status, 0);
  EXPECT_THAT(overview.out, HasSubstr("tarvo help COMMAND"));
}

}  // namespace
}  // namespace tarvo::testing
