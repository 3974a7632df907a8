// tarvo settings in a real terminal: tmux runs it, the test types keys and
// reads the screen, then checks what was stored in the host folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <source_location>
#include <string>
#include <thread>
#include <vector>

#include "host/LittleEndian.h"
#include "tests/support/TempFolder.h"

namespace tarvo::testing {
namespace {

namespace fs = std::filesystem;

std::string Quote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Output and status of a shell command.
int Shell(const std::string& command, std::string* output = nullptr) {
  std::FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return -1;
  std::string text;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
  int status = pclose(pipe);
  if (output != nullptr) *output = text;
  return status;
}

std::vector<unsigned char> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

template <typename T>
T At(const std::vector<unsigned char>& block, size_t offset) {
  if (offset + sizeof(T) > block.size()) return T{};
  return LoadLE<T>(block.data() + offset);
}

// How long a test waits for the screen or the program to reach a state:
// far beyond what a sanitizer build on a loaded machine needs, and spent in
// full only when the state never comes.
constexpr auto kPatience = std::chrono::seconds(90);

// One tmux server of our own, running `tarvo settings` in a pane of its own
// (100 x 30 unless a test asks for another size) with a fresh host folder.
//
// The program redraws after every key, and tmux takes its output in pieces:
// a screen read at any moment may show a state half drawn, or one that the
// keys already sent will change. So a test waits for the whole state it
// checks (every text of it, on its lines), never for a time, and reads
// nothing from a screen it has not waited for.
class TarvoInTmux : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(Shell("command -v tmux"), 0) << "tmux is needed (scripts/packages.txt)";
    // A server of its own for each test, also when one process runs several.
    static int tests = 0;
    socket_ = "tarvo-test-" + std::to_string(getpid()) + "-" + std::to_string(++tests);
  }
  void TearDown() override { Shell(Tmux("kill-server")); }

  std::string Tmux(const std::string& arguments) const {
    // UTF-8 whatever the environment, so that frames show as box characters.
    return "tmux -u -L " + socket_ + " -f /dev/null " + arguments;
  }
  std::string Tarvo() const { return std::string(TARVO_BINARY_DIR) + "/bin/tarvo"; }
  std::string HostEnvironment() const { return "env TARVO_HOME=" + Quote(home_.string()); }

  /// Starts `tarvo ARGS` in the pane; its exit status goes to a file, and
  /// the pane stays (until the server is killed) so that its last screen
  /// can be read.
  void Start(const std::string& args, int columns = 100, int rows = 30) {
    std::string program = HostEnvironment() + " LC_ALL=C.UTF-8 " + Quote(Tarvo()) + " " + args +
                          "; echo $? > " + Quote((home_ / "status").string()) + "; sleep 600";
    ASSERT_EQ(Shell(Tmux("new-session -d -s tarvo -x " + std::to_string(columns) + " -y " +
                         std::to_string(rows) + " " + Quote(program))),
              0);
  }
  void Keys(const std::string& keys) { ASSERT_EQ(Shell(Tmux("send-keys -t tarvo " + keys)), 0); }
  void Type(const std::string& text) {
    ASSERT_EQ(Shell(Tmux("send-keys -t tarvo -l " + Quote(text))), 0);
  }
  /// The pane's text; with `attributes`, with the escape sequences of the
  /// character attributes.
  std::string Screen(bool attributes = false) const {
    std::string screen;
    Shell(Tmux(std::string("capture-pane -p ") + (attributes ? "-e " : "") + "-t tarvo"), &screen);
    return screen;
  }
  /// Waits until the screen is as `wanted` says; the screen as last seen.
  /// With `attributes` the screen has the escape sequences of the character
  /// attributes (Screen).
  std::string WaitUntil(const std::string& what,
                        const std::function<bool(const std::string& screen)>& wanted,
                        bool attributes = false,
                        std::source_location where = std::source_location::current()) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    std::string screen;
    for (;;) {
      screen = Screen(attributes);
      if (wanted(screen)) return screen;
      if (std::chrono::steady_clock::now() > deadline) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
        << "the screen never showed " << what << ":\n"
        << screen;
    return screen;
  }
  /// A text the screen is to show: on the line that holds `label`, or
  /// anywhere where the label is empty.
  struct Shown {
    std::string label, text;
  };
  /// Waits until the screen shows every text at once.
  std::string WaitFor(std::initializer_list<Shown> shown,
                      std::source_location where = std::source_location::current()) {
    std::string what;
    for (const Shown& s : shown)
      what += (what.empty() ? "\"" : ", \"") + s.text +
              (s.label.empty() ? "\"" : "\" on the line of \"" + s.label + "\"");
    const std::vector<Shown> all(shown);
    return WaitUntil(
        what,
        [&](const std::string& screen) {
          return std::all_of(all.begin(), all.end(), [&](const Shown& s) {
            const std::string line = s.label.empty() ? screen : LineWith(screen, s.label);
            return !line.empty() && line.find(s.text) != std::string::npos;
          });
        },
        false, where);
  }
  std::string WaitFor(const std::string& text,
                      std::source_location where = std::source_location::current()) {
    return WaitFor({{"", text}}, where);
  }
  /// Waits until the dialog is drawn whole: the program draws from the top
  /// row down, and the footer on the last row ends with "Esc cancel".
  std::string WaitForDialog(std::source_location where = std::source_location::current()) {
    return WaitUntil(
        "the whole dialog",
        [&](const std::string& screen) {
          const std::vector<std::string> lines = Lines(screen);
          return screen.find("KOLT Tarvo Driver") != std::string::npos && !lines.empty() &&
                 Trimmed(lines.back()).ends_with("Esc cancel");
        },
        false, where);
  }
  static std::string Trimmed(const std::string& line) {
    const size_t end = line.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : line.substr(0, end + 1);
  }
  /// The line of the screen that holds the text.
  static std::string LineWith(const std::string& screen, const std::string& text) {
    size_t at = screen.find(text);
    if (at == std::string::npos) return std::string();
    size_t begin = screen.rfind('\n', at), end = screen.find('\n', at);
    return screen.substr(begin == std::string::npos ? 0 : begin + 1,
                         end == std::string::npos ? std::string::npos : end - begin - 1);
  }
  static std::vector<std::string> Lines(const std::string& screen) {
    std::vector<std::string> lines;
    size_t begin = 0;
    for (size_t end; (end = screen.find('\n', begin)) != std::string::npos; begin = end + 1)
      lines.push_back(screen.substr(begin, end - begin));
    if (begin < screen.size()) lines.push_back(screen.substr(begin));
    return lines;
  }
  /// The first row that holds the text, -1 if none.
  static int Row(const std::vector<std::string>& lines, const std::string& text) {
    for (size_t r = 0; r < lines.size(); ++r)
      if (lines[r].find(text) != std::string::npos) return static_cast<int>(r);
    return -1;
  }
  static size_t Count(const std::string& line, const std::string& text) {
    size_t n = 0;
    for (size_t at = line.find(text); at != std::string::npos; at = line.find(text, at + 1)) ++n;
    return n;
  }
  std::string ExitStatus() {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    for (;;) {
      std::vector<unsigned char> status = ReadFile(home_ / "status");
      if (!status.empty() && status.back() == '\n')
        return std::string(status.begin(), status.end());
      if (std::chrono::steady_clock::now() > deadline) return "(still running)";
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  std::string RunTarvo(const std::string& args) {
    std::string output;
    Shell(HostEnvironment() + " " + Quote(Tarvo()) + " " + args, &output);
    return output;
  }

  testing::TempFolder folder_{"tarvo-tui"};
  fs::path home_ = folder_.path();
  std::string socket_;
};

TEST_F(TarvoInTmux, ChoosingPaperAndPrecisionAndPressingOkStoresTheSettings) {
  Start("settings");
  WaitForDialog();
  WaitFor({{"Precision:", "0.01"}, {"Paper size:", "A4"}});

  // The focus starts on OK; Cancel, then the precision list (0.001, 0.01, 0.1).
  Keys("Tab Tab Up");
  WaitFor("0.001");
  // The paper list follows; F4 opens it and A3 is the paper before A4.
  Keys("Tab F4");
  WaitFor({{"", "Legal"}, {"", "B5 (JIS)"}});
  // The paper's sizes follow the chosen paper.
  Keys("Up Enter");
  WaitFor({{"", "[A3 "}, {"Width:", "297"}, {"Height:", "420"}});
  Keys("Enter");
  EXPECT_EQ(ExitStatus(), "0\n");
  WaitFor("settings stored in");

  std::vector<unsigned char> block = ReadFile(home_ / "settings.bin");
  ASSERT_EQ(block.size(), 1180u);
  EXPECT_EQ(At<uint16_t>(block, 38), 1024);   // driver-extra size
  EXPECT_EQ(At<int16_t>(block, 44), 1);       // portrait
  EXPECT_EQ(At<int16_t>(block, 46), 8);       // A3
  EXPECT_EQ(At<int16_t>(block, 58), 25400);   // print quality
  EXPECT_EQ(At<int16_t>(block, 64), 25400);   // y resolution
  EXPECT_EQ(At<int32_t>(block, 396), 25400);  // resolution
  EXPECT_EQ(At<int32_t>(block, 348), 8);      // geometry applied for A3
  EXPECT_EQ(At<int32_t>(block, 352), 2970);
  EXPECT_EQ(At<int32_t>(block, 356), 4200);
  EXPECT_EQ(At<int16_t>(block, 202), 8);  // the applied head is the head
}

TEST_F(TarvoInTmux, TheFocusIsShownAndEscapeStoresNothing) {
  Start("settings");
  WaitForDialog();
  // The focused control is drawn in reverse video (SGR 7), and only that one.
  const auto focusOn = [](const std::string& button, const std::string& other) {
    return [=](const std::string& screen) {
      return screen.find("7m" + button) != std::string::npos &&
             screen.find("7m" + other) == std::string::npos;
    };
  };
  WaitUntil("the focus on OK alone", focusOn("[ OK ]", "[ Cancel ]"), true);
  Keys("Tab");
  WaitUntil("the focus on Cancel alone", focusOn("[ Cancel ]", "[ OK ]"), true);
  Keys("Tab Up Escape");
  EXPECT_EQ(ExitStatus(), "0\n");
  WaitFor("settings unchanged");
  EXPECT_FALSE(fs::exists(home_ / "settings.bin"));
}

TEST_F(TarvoInTmux, TheCustomPaperDialogAddsAPaperThatTheSettingsThenUse) {
  Start("settings");
  WaitForDialog();
  // OK, Cancel, precision, paper, then the "Customized paper..." button.
  Keys("Tab Tab Tab Tab Enter");
  WaitFor({{"", "Customized paper "}, {"Paper name:", "A4"}});

  // An empty name is refused with a message over the dialog.
  Keys("BSpace BSpace Enter");
  WaitFor("Paper name can not be null");
  Keys("Enter");
  Type("Poster");
  // Left, Top, Right, Bottom, Width: typing replaces the selected text.
  Keys("Tab Tab Tab Tab Tab Tab Tab Tab Tab");
  Type("500");
  Keys("Tab Tab");
  Type("700");
  Keys("Enter");
  // The paper's width: the area and A4's margins.
  WaitFor({{"", "[CustomPoster"}, {"Width:", "[511.6 "}});
  // The focus is back on "Customized paper..."; OK is four controls before.
  Keys("BTab BTab BTab BTab Enter");
  EXPECT_EQ(ExitStatus(), "0\n");

  std::vector<unsigned char> block = ReadFile(home_ / "settings.bin");
  ASSERT_EQ(block.size(), 1180u);
  EXPECT_EQ(At<int16_t>(block, 46), 650);
  EXPECT_EQ(At<int32_t>(block, 352), 5000 + 116);  // the area plus A4's margins
  std::string list = RunTarvo("papers list");
  EXPECT_NE(list.find("CustomPoster"), std::string::npos) << list;
}

TEST_F(TarvoInTmux, OnATerminalOf80By24TheWholeDialogAndATrueFooterShow) {
  Start("settings", 80, 24);
  std::string screen = WaitForDialog();
  std::vector<std::string> lines = Lines(screen);
  ASSERT_GE(lines.size(), 24u) << screen;
  // The footer fits the width and names what Enter presses: the focus starts on OK.
  const std::string& footer = lines[23];
  EXPECT_NE(footer.find("Enter OK"), std::string::npos) << screen;
  EXPECT_NE(footer.find("Esc cancel"), std::string::npos) << screen;
  // The frame's bottom edge lies between the buttons and the footer.
  const int buttons = Row(lines, "[ OK ]");
  int bottom = -1;
  for (int r = buttons + 1; r < 23; ++r) {
    const size_t corner = lines[r].find("\u2514");  // the bottom left corner
    if (corner != std::string::npos && lines[r].find_first_not_of(' ') == corner) bottom = r;
  }
  EXPECT_GT(bottom, buttons) << screen;
  EXPECT_NE(lines[bottom < 0 ? 0 : bottom].find("\u2518"), std::string::npos) << screen;
  // The Units box closes on its own row, the Paper box on the next, the Margin box follows.
  const int pixels = Row(lines, "Pixels");
  ASSERT_GT(pixels, 0) << screen;
  EXPECT_EQ(Count(lines[pixels + 1], "\u2514"), 1u) << screen;  // only the Units box's corner
  EXPECT_EQ(Count(lines[pixels + 2], "\u2514"), 1u) << screen;  // the Paper box's
  EXPECT_EQ(lines[pixels + 1].find("\u2502"), lines[pixels + 3].find("\u2502")) << screen;
  EXPECT_EQ(Row(lines, "Margin"), pixels + 3) << screen;

  // Enter presses the focused button, and the footer says which.
  Keys("Tab");
  WaitFor("Enter Cancel");
  Keys("Enter");
  EXPECT_EQ(ExitStatus(), "0\n");
  WaitFor("settings unchanged");
  EXPECT_FALSE(fs::exists(home_ / "settings.bin"));
}

TEST_F(TarvoInTmux, TabSelectsTheWholeTextOfEditsAndEditableComboBoxes) {
  Start("settings", 80, 24);
  WaitForDialog();
  Keys("Tab Tab Tab Tab Enter");
  WaitFor({{"", "Customized paper "}, {"Paper name:", "[A4 "}});
  // Into the left margin and back into the name: typing replaces the name.
  Keys("Tab BTab");
  Type("Poster");
  std::string screen = WaitFor({{"Paper name:", "[Poster "}});
  EXPECT_EQ(screen.find("A4Poster"), std::string::npos) << screen;
  // The left margin's text goes the same way.
  Keys("Tab");
  Type("12");
  WaitFor({{"Left", "[12 "}});
  // Backspace on a selected name takes all of it, not its last letter.
  Keys("BTab BSpace");
  WaitUntil("the whole name gone", [&](const std::string& shown) {
    const std::string name = LineWith(shown, "Paper name:");
    return !name.empty() && name.find("Po") == std::string::npos;
  });
  // Cancel both dialogs: nothing is stored.
  Keys("Escape");
  WaitUntil("the settings dialog alone", [&](const std::string& shown) {
    return shown.find("Paper name:") == std::string::npos &&
           shown.find("KOLT Tarvo Driver") != std::string::npos;
  });
  Keys("Escape");
  EXPECT_EQ(ExitStatus(), "0\n");
  WaitFor("settings unchanged");
  EXPECT_EQ(RunTarvo("papers list").find("Poster"), std::string::npos);
}

TEST_F(TarvoInTmux, ListsJumpToATypedInitialAndRadioArrowsCheckTheNextButton) {
  Start("settings");
  WaitForDialog();
  // OK, Cancel, precision, then the paper list on A4: "l" goes to the next
  // paper beginning with it, again to the one after, Home to the first.
  Keys("Tab Tab Tab");
  Type("l");
  WaitFor({{"", "[Letter "}, {"Width:", "215.9"}});
  Type("l");
  WaitFor({{"", "[Legal "}, {"Height:", "355.6"}});
  Keys("Home");
  WaitFor("[A0 ");
  // "Customized paper...", then the units: the arrows check the next button
  // of the group and stop at its ends.
  Keys("Tab Tab");
  WaitFor("(*) Metric");
  Keys("Down");
  WaitFor({{"", "(*) English"}, {"", "( ) Metric"}});
  Keys("Down Down");
  WaitFor({{"", "(*) Pixels"}, {"", "( ) English"}});
  Keys("Up");
  WaitFor({{"", "(*) English"}, {"", "( ) Pixels"}});
  Keys("Escape");
  EXPECT_EQ(ExitStatus(), "0\n");
  WaitFor("settings unchanged");
  EXPECT_FALSE(fs::exists(home_ / "settings.bin"));
}

// Terminal columns up to the byte `end`: ASCII, box characters and the
// kana and ideographs used here, which take two.
size_t Columns(const std::string& line, size_t end) {
  size_t columns = 0;
  for (size_t k = 0; k < end && k < line.size(); ++k) {
    const auto c = static_cast<unsigned char>(line[k]);
    if ((c & 0xC0) == 0x80) continue;
    const bool wide = c == 0xE3 || (c >= 0xE4 && c <= 0xE9);  // U+3000 to U+9FFF
    columns += wide ? 2 : 1;
  }
  return columns;
}

TEST_F(TarvoInTmux, JapanesePaperNamesKeepTheColumnsOfTheDialog) {
  // Twenty characters, forty columns: wider than the paper list's field.
  ASSERT_NE(
      RunTarvo("papers add 日本工業規格特大判用紙横長一号試作版用紙 800 600 0 0 0 0").find("added"),
      std::string::npos);
  Start("settings", 80, 24);
  std::string screen = WaitForDialog();
  std::string line = LineWith(screen, "Paper size:");
  const size_t button = Columns(line, line.find("Customized paper"));
  // OK, Cancel, precision, then the paper list; the new paper comes last.
  Keys("Tab Tab Tab F4");
  WaitFor("B5 (JIS)");
  Keys("End Enter");
  // The name is cut at the field's end: nothing of it runs on past the box.
  screen = WaitFor({{"Paper size:", "[日本工業規格"},
                    {"Paper size:", "v]  Customized paper"},
                    {"Width:", "800"}});
  line = LineWith(screen, "Paper size:");
  EXPECT_EQ(Columns(line, line.find("Customized paper")), button) << screen;
  Keys("Escape");
  EXPECT_EQ(ExitStatus(), "0\n");
}

}  // namespace
}  // namespace tarvo::testing
