// The platform layer on the real Windows API: movable global memory, the ANSI
// code page of the process, message boxes and the save dialog.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "platform/CodePage.h"
#include "platform/GlobalMemory.h"
#include "platform/Ui.h"
#include "tests/windows/support/WindowRobot.h"

namespace tarvo::platform {
namespace {

using namespace windows_testing;

// Holds the platform layer against the system it wraps. The memory tests pass one handle back and
// forth between the layer's calls and the system's own, and the code page test picks its expected
// bytes by the code page the process runs in. The dialog tests start a robot first and then make
// the call that blocks until the robot has closed the window; the robot's block ends before the
// results are checked.
TEST(GlobalMemory, BlocksAreRealMovableBlocksWithLockCounts) {
  GlobalHandle handle = GlobalAllocate(1180);
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(GlobalFlags(static_cast<HGLOBAL>(handle)) & GMEM_LOCKCOUNT, 0u);
  // The system may round a block up, so only a lower bound is certain.
  EXPECT_GE(GlobalBlockSize(handle), 1180u);
  auto* bytes = static_cast<unsigned char*>(GlobalLockBlock(handle));
  ASSERT_NE(bytes, nullptr);
  for (int i = 0; i < 1180; ++i) ASSERT_EQ(bytes[i], 0) << i;
  // The system's own calls see the same block: a host's handle is ours.
  EXPECT_EQ(::GlobalLock(static_cast<HGLOBAL>(handle)), bytes);
  EXPECT_EQ(GlobalLockCount(handle), 2);
  // Both unlocks succeed, also the one that brings the count from 1 to 0, where the system's own
  // GlobalUnlock returns zero. Only the third, with nothing left to unlock, is refused.
  EXPECT_TRUE(GlobalUnlockBlock(handle));
  EXPECT_TRUE(GlobalUnlockBlock(handle));
  EXPECT_FALSE(GlobalUnlockBlock(handle)) << "not locked any more";
  EXPECT_TRUE(GlobalFreeBlock(handle));

  // The other direction: a block the system allocated must work with the layer's calls.
  HGLOBAL theirs = GlobalAlloc(GMEM_MOVEABLE, 16);
  EXPECT_NE(GlobalLockBlock(theirs), nullptr);
  EXPECT_TRUE(GlobalUnlockBlock(theirs));
  EXPECT_TRUE(GlobalFreeBlock(theirs));
}

TEST(GlobalMemory, FreedAndNullHandlesAreRefused) {
  GlobalHandle handle = GlobalAllocate(8);
  ASSERT_TRUE(GlobalFreeBlock(handle));
  EXPECT_EQ(GlobalLockBlock(handle), nullptr);
  EXPECT_FALSE(GlobalFreeBlock(handle));
  // 0 is also the count of a valid block that is not locked, so it does not prove that a handle is
  // valid.
  EXPECT_EQ(GlobalLockCount(handle), 0);
  EXPECT_EQ(GlobalLockBlock(nullptr), nullptr);
  EXPECT_FALSE(GlobalUnlockBlock(nullptr));
  EXPECT_EQ(GlobalBlockSize(nullptr), 0u);
}

// Expected bytes per ANSI code page; the suite runs in the Japanese locale
// (932) and once more in a Western one (1252).
struct Conversion {
  const char16_t* text;
  const char* bytes;
};

TEST(CodePage, ConvertsIntoTheProcessCodePageWithoutBestFit) {
  const UINT acp = GetACP();
  std::vector<Conversion> cases;
  if (acp == 932) {
    EXPECT_EQ(AnsiCodePageName(), "CP932");
    cases = {{u"abc", "abc"},         {u"", ""}, {u"\u56f3\u9762", "\x90\x7d\x96\xca"},  // 図面
             {u"a\u20acb", "a?b"},       // no euro sign in 932
             {u"\u0101", "?"},           // best fit would give 'a'
             {u"x\U0001F600y", "x?y"}};  // one '?' for a surrogate pair
  } else if (acp == 1252) {
    EXPECT_EQ(AnsiCodePageName(), "CP1252");
    cases = {{u"caf\u00e9", "caf\xe9"},
             {u"\u20ac", "\x80"},
             {u"\u56f3", "?"},
             {u"\u0101", "?"},
             {u"x\U0001F600y", "x?y"}};
  } else {
    // Leaves the whole test, so the null case at the end is not checked under other code pages
    // either.
    GTEST_SKIP() << "code page " << acp;
  }
  for (const Conversion& c : cases) {
    // The old contents show that the result replaces the string and is not appended, even when the
    // text is empty.
    std::string out = "stale";
    ASSERT_TRUE(WideToAnsi(c.text, out));
    EXPECT_EQ(out, c.bytes);
  }
  std::string out = "stale";
  // A null text counts as success and gives an empty string.
  EXPECT_TRUE(WideToAnsi(nullptr, out));
  EXPECT_EQ(out, "");
}

TEST(Ui, MessageBoxIsARealBoxWithAnOkButton) {
  int result = 0;
  {
    WindowRobot robot([] {
      HWND box = WaitForDialog("Caption");
      ASSERT_NE(box, nullptr);
      EXPECT_EQ(MessageText(box), "A message");
      EXPECT_NE(GetDlgItem(box, IDOK), nullptr);
      // A box with OK alone must not have a Cancel button.
      EXPECT_EQ(GetDlgItem(box, IDCANCEL), nullptr);
      Click(box, IDOK);
      EXPECT_TRUE(WaitUntilClosed(box));
    });
    result = ShowMessageBox(DesktopWindow(), "A message", "Caption");
  }
  EXPECT_EQ(result, kMessageBoxOk);
  EXPECT_EQ(DesktopWindow(), GetDesktopWindow());
}

// The save dialog's file name and type fields (Explorer and old style).
HWND FileNameField(HWND dialog) {
  // Gives null when the dialog has neither field, so the caller has to check.
  HWND field = GetDlgItem(dialog, 0x47c);                       // cmb13
  return field != nullptr ? field : GetDlgItem(dialog, 0x480);  // edt1
}

TEST(Ui, SaveDialogProposesTheNameAndAddsTheDefaultExtension) {
  SaveFileRequest request;
  request.owner = nullptr;
  // The extension is given as a pattern, yet the path must end in plain ".jww".
  request.defaultExtension = "*.jww";
  request.proposedName = "Drawing1.jww";
  // A description and its pattern, closed by "||", make one entry in the type list.
  request.filter = "*.jww|*.jww||";
  request.flags = kSaveHideReadOnly;
  std::string path;
  bool confirmed = false;
  {
    WindowRobot robot([] {
      HWND dialog = WaitForDialog(nullptr);
      ASSERT_NE(dialog, nullptr);
      HWND name = FileNameField(dialog);
      ASSERT_NE(name, nullptr);
      EXPECT_EQ(Text(name), "Drawing1.jww");
      std::vector<std::string> types = ComboItems(dialog, 0x470);  // cmb1
      EXPECT_EQ(types, std::vector<std::string>{"*.jww"});
      // Typed without an extension, so that the dialog call has to add it.
      SetWindowTextA(name, "plan");
      // Posted, not sent, so the robot does not wait inside the dialog's own handling of OK.
      PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
      EXPECT_TRUE(WaitUntilClosed(dialog));
    });
    confirmed = AskSaveFileName(request, path);
  }
  ASSERT_TRUE(confirmed);
  // "\plan.jww" has 9 characters; a shorter path would make the start position below wrap around.
  ASSERT_GE(path.size(), 9u);
  EXPECT_EQ(path.substr(path.size() - 9), "\\plan.jww") << path;
}

TEST(Ui, CancelledSaveDialogGivesNoPath) {
  SaveFileRequest request;
  request.defaultExtension = "*.jww";
  request.proposedName = "Drawing1.jww";
  request.filter = "*.jww|*.jww||";
  request.flags = kSaveHideReadOnly;
  // Both start values are the opposite of a silent pass: cancelling must set the result to false
  // and leave the path as it was.
  std::string path = "untouched";
  bool confirmed = true;
  {
    WindowRobot robot([] {
      HWND dialog = WaitForDialog(nullptr);
      ASSERT_NE(dialog, nullptr);
      PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
      EXPECT_TRUE(WaitUntilClosed(dialog));
    });
    confirmed = AskSaveFileName(request, path);
  }
  EXPECT_FALSE(confirmed);
  EXPECT_EQ(path, "untouched");
}

}  // namespace
}  // namespace tarvo::platform
