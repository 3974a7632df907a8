/*
 * Drives TerminalUi through both of its modes, with and without a terminal, and checks the path it
 * hands back and the text it shows. Request builds the save request that the tests vary only by
 * proposed name. Ask plays one whole dialog over in-memory or temporary streams, so no test waits
 * for a real keyboard.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tools/hostkit/TerminalUi.h"

namespace tarvo::hostkit {
namespace {

platform::SaveFileRequest Request(const std::string& proposed) {
  platform::SaveFileRequest request;
  request.defaultExtension = "*.jww";
  request.proposedName = proposed;
  request.filter = "*.jww|*.jww||";
  return request;
}

TEST(TerminalUiTest, WithoutATerminalTheProposedNameIsTakenInTheFolder) {
  struct Case {
    const char* folder;
    const char* proposed;
    const char* path;
  } cases[] = {
      {"out", "site.plan.jww", "out/site.plan.jww"},
      {"", "Drawing1.jww", "Drawing1.jww"},
      // The name comes from the document: it cannot choose the folder.
      {"out", "/etc/x.jww", "out/x.jww"},
      {"", "../up.jww", "up.jww"},
  };
  for (const Case& c : cases) {
    TerminalUi ui(c.folder, false);
    std::string path;
    EXPECT_TRUE(ui.SaveFileName(Request(c.proposed), path));
    EXPECT_EQ(path, c.path);
  }
}

// Answers typed on the terminal, and what the prompt showed.
struct Dialog {
  bool confirmed;
  std::string path, prompt;
};

// The answer is written first and the stream rewound, because the prompt must read it from the
// start.
Dialog Ask(const std::string& typed) {
  std::FILE* in = std::tmpfile();
  std::fputs(typed.c_str(), in);
  std::rewind(in);
  char* shown = nullptr;
  size_t shownSize = 0;
  std::FILE* out = open_memstream(&shown, &shownSize);
  TerminalUi ui("plots", true, in, out);
  Dialog dialog;
  dialog.confirmed = ui.SaveFileName(Request("a.jww"), dialog.path);
  std::fclose(in);
  // Closing the memory stream flushes it and settles the buffer behind shown, so this comes before
  // the text is read. The buffer belongs to the caller, hence the free.
  std::fclose(out);
  dialog.prompt = shown;
  std::free(shown);
  return dialog;
}

TEST(TerminalUiTest, OnATerminalTheUserAnswers) {
  // An empty line accepts the path in brackets.
  Dialog keep = Ask("\n");
  EXPECT_TRUE(keep.confirmed);
  EXPECT_EQ(keep.path, "plots/a.jww");
  EXPECT_EQ(keep.prompt, "Save the drawing as [plots/a.jww]: ");

  // Blanks and the carriage return around the answer are dropped. A typed path is taken as it is,
  // not placed below "plots".
  Dialog other = Ask("  mine/b.jww \r\n");
  EXPECT_TRUE(other.confirmed);
  EXPECT_EQ(other.path, "mine/b.jww");

  // Input that ends before any line was typed counts as cancelling, unlike the empty line above.
  Dialog cancelled = Ask("");
  EXPECT_FALSE(cancelled.confirmed);
}

TEST(TerminalUiTest, MessageBoxesGoToTheTerminalAndAnswerOk) {
  char* shown = nullptr;
  size_t shownSize = 0;
  std::FILE* out = open_memstream(&shown, &shownSize);
  TerminalUi ui("", false, stdin, out);
  EXPECT_EQ(ui.MessageBox(nullptr, "Resolution only can be set between 10~25400000000", "Tarvo"),
            platform::kMessageBoxOk);
  std::fclose(out);
  EXPECT_STREQ(shown, "Tarvo: Resolution only can be set between 10~25400000000\n");
  std::free(shown);
}

}  // namespace
}  // namespace tarvo::hostkit
