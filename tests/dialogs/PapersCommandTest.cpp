// tarvo papers: the paper list for scripts, through the built program and
// driver module, checked against the paper file as the host library reads it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/dialogs/DialogTestSupport.h"
#include "tests/support/RunTarvo.h"

namespace tarvo::testing {
namespace {

// Runs the papers command as a script would and checks its exit status, its text and the paper
// file left behind. The fixture first writes the three standard papers to a temporary host folder,
// and Papers points the program at that folder through its environment. After the program ends,
// the tests read the file back through the host library, so output and stored data are checked
// apart from each other.
struct CommandRun {
  int status;
  std::string output;  // standard output, then standard error
};

class PapersCommand : public DialogTest {
 protected:
  // Takes the arguments already split, so a name with a blank such as "Post card" stays one
  // argument.
  CommandRun Papers(const std::vector<std::string>& args) {
    RunOptions options;
    options.environment = {{"TARVO_HOME", Home()}, {"TARVO_DRIVER", ""}};
    std::vector<std::string> command = {"papers"};
    command.insert(command.end(), args.begin(), args.end());
    const RunResult run = RunTarvo(command, options);
    return {run.status, run.out + run.err};
  }
};

TEST_F(PapersCommand, ListShowsCodesNamesSizesAndMarginsInMillimetres) {
  CommandRun run = Papers({"list"});
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("CODE  NAME    WIDTH   HEIGHT    LEFT   RIGHT     TOP  BOTTOM"),
            std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("    9  A4      210.0    297.0     5.8     5.8    17.8    17.8"),
            std::string::npos)
      << run.output;
  // A3 is stored with margins 10, 20, 30, 40 as top, bottom, left, right, while the columns start
  // with left and right: 3.0, 4.0, 1.0, 2.0.
  EXPECT_NE(run.output.find("    8  A3      297.0    420.0     3.0     4.0     1.0     2.0"),
            std::string::npos)
      << run.output;
}

// Unlike the dialog, the command takes the size of the whole sheet and saves the name without a
// prefix. Without --code the paper gets the first free code, 650.
TEST_F(PapersCommand, AddAppendsThePaperThroughTheDriver) {
  CommandRun run = Papers({"add", "Post card", "148", "100", "5.8", "5.8", "17.8", "17.8"});
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output, "added Post card (code 650)\n");
  run = Papers(Words("add Banner 900 300 0 0 0 0 --code 4000"));
  EXPECT_EQ(run.status, 0) << run.output;
  std::vector<PaperSize> papers = ReadPapers();
  ASSERT_EQ(papers.size(), 5u);
  const PaperSize postCard = Paper(650, "Post card", 1480, 1000, 178, 178, 58, 58);
  EXPECT_EQ(std::memcmp(&papers[3], &postCard, sizeof postCard), 0);
  EXPECT_EQ(papers[4].code, 4000);
  EXPECT_EQ(NameOf(papers[4]), "Banner");
}

// The name is found whatever its letter case, and the reply gives it as stored.
TEST_F(PapersCommand, DeleteRemovesTheNamedPaperOnly) {
  CommandRun run = Papers({"delete", "a4"});
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output, "deleted A4 (code 9)\n");
  std::vector<PaperSize> papers = ReadPapers();
  ASSERT_EQ(papers.size(), 2u);
  EXPECT_EQ(NameOf(papers[0]), "A3");
  EXPECT_EQ(NameOf(papers[1]), "A5");
}

// Status 2 marks a command line that is wrong in itself, status 1 a valid one that conflicts with
// the list. Margins of 60 + 60 on a width of 105 leave no area.
TEST_F(PapersCommand, RefusalsChangeNothing) {
  struct Case {
    const char* args;
    int status;
    const char* says;
  };
  for (const Case& c : {Case{"", 2, "list, add, delete or reset"}, Case{"shuffle", 2, "unknown action"},
                        Case{"add A6 105", 2, "add takes NAME"},
                        Case{"add A6 105 abc 0 0 0 0", 2, "HEIGHT 'abc' is not a length"},
                        Case{"add A6 0 148 0 0 0 0", 2, "WIDTH must be above 0"},
                        Case{"add A6 105 148 -1 0 0 0", 2, "LEFT must not be negative"},
                        Case{"add A6 105 148 60 60 0 0", 2, "nothing of the paper"},
                        Case{"add A6 105 148 0 0 0 0 --code 0", 2, "--code takes"},
                        Case{"add A6 105 148 0 0 0 0 --code 9", 1, "paper code 9 is taken"},
                        Case{"add a5 105 148 0 0 0 0", 1, "already has a paper named 'A5'"},
                        Case{"delete B7", 1, "no paper named 'B7'"},
                        Case{"delete", 2, "delete takes one paper NAME"}}) {
    CommandRun run = Papers(Words(c.args));
    EXPECT_EQ(run.status, c.status) << c.args << "\n" << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << c.args << "\n" << run.output;
  }
  // Checked once after all the cases: a single refusal that still added or removed a paper would
  // change the count.
  EXPECT_EQ(ReadPapers().size(), 3u);
}

}  // namespace
}  // namespace tarvo::testing
