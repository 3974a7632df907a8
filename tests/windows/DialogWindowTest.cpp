// The settings dialogs as real windows of the loaded driver module (Wine's
// null display driver: the windows exist undrawn). The main thread opens them
// through the driver's slot 2 as a host does; a robot thread works the
// controls with window messages and reads them back.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "host/LittleEndian.h"
#include "host/PaperSize.h"
#include "tests/support/HostFolder.h"
#include "tests/windows/support/RawHost.h"
#include "tests/windows/support/WindowRobot.h"

namespace tarvo {
namespace {

using namespace windows_testing;

// Drives the driver's settings and custom paper dialogs as real modal windows. A test starts a
// robot with a script and then calls ShowProperties, which keeps the main thread inside slot 2
// while the script finds each window by its caption, works it and closes it. The robot lives in an
// inner block or in InCustomPaperDialog, so it is gone before the results are checked. What the
// dialogs left behind is then read from the driver itself: the settings block through slot 5 and
// the paper list through slot 11.
constexpr const char* kSettingsCaption = "KOLT Tarvo Driver";
constexpr const char* kCustomCaption = "Customized paper";
constexpr const char* kMessageCaption = "Tarvo";

// Controls of the settings dialog.
constexpr int kPrecision = 3003, kResolution = 3004, kPaperSize = 1061, kCustomized = 3011;
// Ids are unique only within one dialog: 1063 is the height here and the left margin in the custom
// paper dialog, and 3004 is the resolution here and the top margin there. An id must therefore go
// with the right window.
constexpr int kWidth = 1062, kHeight = 1063, kMetric = 3007, kTopSpin = 1009;
constexpr int kTop = 1005, kBottom = 1006, kLeft = 1007, kRight = 1008;
// Controls of the custom paper dialog.
constexpr int kPaperName = 1003, kLeftMargin = 1063, kTopMargin = 3004, kDelete = 3;

/// The message a string resource shows, in the process's code page.
std::string AnsiText(const wchar_t* text) {
  // The length -1 below converts the terminating null too, so the text and its terminator must fit
  // in these 512 bytes.
  char bytes[512] = {};
  WideCharToMultiByte(CP_ACP, 0, text, -1, bytes, sizeof bytes, nullptr, nullptr);
  return bytes;
}

class DialogWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp skips the test body, so the tests can use driver_ and host_ without
    // checking them again.
    ASSERT_TRUE(module_.Loaded());
    driver_ = module_.Create();
    ASSERT_NE(driver_, nullptr);
    // The predefined STATIC class saves registering one. The window serves only as the owner that
    // slot 2 is given.
    host_ = CreateWindowExA(0, "STATIC", "Host", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr,
                            nullptr, nullptr, nullptr);
    ASSERT_NE(host_, nullptr);
  }
  void TearDown() override {
    // TearDown runs even when SetUp stopped early, and then host_ may still be null.
    if (host_ != nullptr) DestroyWindow(host_);
  }

  // The result is 1 after OK and after Cancel alike, so a test must read the settings to learn
  // what was stored.
  int32_t ShowProperties() { return CallSlot<int32_t, HWND>(driver_, 2, host_); }

  /// Shows the settings dialog through slot 2 and, from its button, the
  /// custom paper dialog; the script works both and closes them.
  void InCustomPaperDialog(const std::function<void(HWND settings, HWND custom)>& script) {
    // An ASSERT that fails in here leaves only the script, not the test, which goes on after
    // ShowProperties returns.
    WindowRobot robot([&] {
      HWND settings = WaitForDialog(kSettingsCaption);
      ASSERT_NE(settings, nullptr);
      Click(settings, kCustomized);
      HWND custom = WaitForDialog(kCustomCaption);
      ASSERT_NE(custom, nullptr);
      EXPECT_EQ(GetWindow(custom, GW_OWNER), settings);
      script(settings, custom);
    });
    EXPECT_EQ(ShowProperties(), 1);
  }

  // Asks twice: with a null buffer slot 11 gives only the count, then it fills a buffer of that
  // many entries. A count of zero or less gives an empty list and no second call.
  std::vector<PaperSize> Papers() {
    int32_t count = CallSlot<int32_t, uint16_t, void*, const DevModeA*>(
        driver_, 11, kCapabilityPapers, nullptr, nullptr);
    std::vector<PaperSize> papers(count > 0 ? count : 0);
    if (count > 0)
      CallSlot<int32_t, uint16_t, void*, const DevModeA*>(driver_, 11, kCapabilityPapers,
                                                          papers.data(), nullptr);
    return papers;
  }

  /// The driver's settings block, copied out through slot 5.
  std::vector<unsigned char> Settings() {
    // 1180 bytes are the 156 of a DEVMODEA and 1024 of driver data behind it.
    HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 1180);
    auto* bytes = static_cast<unsigned char*>(GlobalLock(handle));
    // The size is stored low byte first: 0x00, 0x04 reads as 0x0400, which is 1024.
    bytes[38] = 0x00;
    bytes[39] = 0x04;  // driver-extra size 1024, as the driver's own
    GlobalUnlock(handle);
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's arguments.
    EXPECT_EQ((CallSlot<int32_t, GlobalHandle>(driver_, 5, handle)), 1);
    std::vector<unsigned char> copy(1180);
    std::memcpy(copy.data(), GlobalLock(handle), copy.size());
    GlobalUnlock(handle);
    GlobalFree(handle);
    return copy;
  }
  // Stores a resolution that the dialog itself would refuse: it copies the block from slot 10,
  // patches the copy and hands it in through slot 4. The patched copy has a handle of its own,
  // freed straight after the call, so the driver must not need that handle later.
  void SetResolution(int32_t resolution) {
    GlobalHandle defaults = CallSlot<GlobalHandle>(driver_, 10);
    std::vector<unsigned char> block(1180);
    std::memcpy(block.data(), GlobalLock(defaults), block.size());
    GlobalUnlock(defaults);
    StoreLE<int32_t>(block.data() + 396, resolution);
    HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE, block.size());
    std::memcpy(GlobalLock(handle), block.data(), block.size());
    GlobalUnlock(handle);
    EXPECT_EQ((CallSlot<int32_t, GlobalHandle>(driver_, 4, handle)), 1);
    GlobalFree(handle);
  }

  // Reads at a byte offset with no range check; the offset plus the value's size must stay within
  // the block.
  static int32_t Int(const std::vector<unsigned char>& block, size_t offset) {
    return LoadLE<int32_t>(block.data() + offset);
  }
  static int16_t Short(const std::vector<unsigned char>& block, size_t offset) {
    return LoadLE<int16_t>(block.data() + offset);
  }

  // Members are built in this order and destroyed in reverse, so the temporary home is there
  // before the module loads and outlasts it.
  testing::TemporaryHome home_;
  LoadedDriverModule module_;
  void* driver_ = nullptr;
  HWND host_ = nullptr;
};

// Finds the first exact match, letter case included, or gives -1. Callers must rule out -1 before
// indexing with the result.
int IndexOfName(const std::vector<PaperSize>& papers, const char* name) {
  for (size_t i = 0; i < papers.size(); ++i)
    if (std::string(papers[i].name) == name) return static_cast<int>(i);
  return -1;
}

TEST_F(DialogWindows, SettingsDialogShowsTheTablesAndOkWritesTheChoice) {
  const std::vector<PaperSize> papers = Papers();
  const int a3 = IndexOfName(papers, "A3"), a4 = IndexOfName(papers, "A4");
  ASSERT_GE(a3, 0);
  ASSERT_GE(a4, 0);
  {
    WindowRobot robot([&] {
      HWND dialog = WaitForDialog(kSettingsCaption);
      ASSERT_NE(dialog, nullptr);
      EXPECT_EQ(GetWindow(dialog, GW_OWNER), host_);
      // As opened: Metric, the stored precision, the stored paper.
      EXPECT_EQ(SendMessageA(GetDlgItem(dialog, kMetric), BM_GETCHECK, 0, 0), BST_CHECKED);
      EXPECT_EQ(ComboItems(dialog, kPrecision).size(), 3u);
      EXPECT_EQ(ItemText(dialog, kPrecision), "0.01");
      std::vector<std::string> names = ComboItems(dialog, kPaperSize);
      ASSERT_EQ(names.size(), papers.size());
      // The combo box keeps the driver's order, which is why a3 and a4 index both the list and the
      // box.
      for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(names[i], papers[i].name);
      EXPECT_EQ(ComboSelection(dialog, kPaperSize), a4);
      // Margins appear here as stored, without the factor 0.1 that the width gets further down.
      EXPECT_EQ(ItemText(dialog, kTop), std::to_string(papers[a4].top));
      EXPECT_EQ(ItemText(dialog, kLeft), std::to_string(papers[a4].left));
      // Hidden and disabled as the table and the opening say.
      EXPECT_FALSE(Visible(dialog, kResolution));
      EXPECT_FALSE(Enabled(dialog, kResolution));
      for (int id : {kTop, kBottom, kLeft, kRight, kWidth, kHeight})
        EXPECT_FALSE(Enabled(dialog, id)) << id;
      // Starting at -1 makes the check fail if the control writes nothing. The message passes
      // plain pointers, which works because the robot is a thread of the same process.
      int lower = -1, upper = -1;
      SendMessageA(GetDlgItem(dialog, kTopSpin), UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower),
                   reinterpret_cast<LPARAM>(&upper));
      EXPECT_EQ(lower, 0);
      EXPECT_EQ(upper, 10000);

      // Choosing another paper must refill the size and margin fields at once, before OK.
      SelectItem(dialog, kPaperSize, a3);
      EXPECT_DOUBLE_EQ(std::strtod(ItemText(dialog, kWidth).c_str(), nullptr),
                       papers[a3].width * 0.1f);
      EXPECT_EQ(ItemText(dialog, kBottom), std::to_string(papers[a3].bottom));
      std::vector<std::string> precisions = ComboItems(dialog, kPrecision);
      // The precision is found by its text, not by position. If it were not in the list, nothing
      // would be chosen and the check for 25400 below would fail.
      for (size_t i = 0; i < precisions.size(); ++i)
        if (precisions[i] == "0.001") SelectItem(dialog, kPrecision, static_cast<int>(i));
      Click(dialog, IDOK);
      EXPECT_TRUE(WaitUntilClosed(dialog));
    });
    EXPECT_EQ(ShowProperties(), 1);
  }
  const std::vector<unsigned char> settings = Settings();
  EXPECT_EQ(Short(settings, 46), papers[a3].code);
  EXPECT_EQ(Short(settings, 44), 1);
  // A precision of 0.001 mm gives 25.4 / 0.001 = 25400 steps per inch. It is stored as 32 bits
  // here and as 16 bits at 58 and 64, where it still fits below 32767.
  EXPECT_EQ(Int(settings, 396), 25400);
  EXPECT_EQ(Short(settings, 58), 25400);
  EXPECT_EQ(Short(settings, 64), 25400);
  // The four margins lie side by side as 32-bit values in the order left, top, right, bottom.
  EXPECT_EQ(Int(settings, 360), papers[a3].left);
  EXPECT_EQ(Int(settings, 364), papers[a3].top);
  EXPECT_EQ(Int(settings, 368), papers[a3].right);
  EXPECT_EQ(Int(settings, 372), papers[a3].bottom);
}

TEST_F(DialogWindows, ResolutionBelowTenShowsTheMessageAndKeepsTheDialogOpen) {
  SetResolution(5);
  {
    WindowRobot robot([&] {
      HWND dialog = WaitForDialog(kSettingsCaption);
      ASSERT_NE(dialog, nullptr);
      // 5 fits no listed precision (25.4 / 5 = 5.08), yet the box shows 0.1. The message after OK
      // proves that the stored 5 is checked, not the 254 that 0.1 stands for.
      EXPECT_EQ(ItemText(dialog, kPrecision), "0.1");
      Click(dialog, IDOK);
      HWND box = WaitForDialog(kMessageCaption);
      ASSERT_NE(box, nullptr);
      EXPECT_EQ(GetWindow(box, GW_OWNER), dialog);
      EXPECT_EQ(MessageText(box), "Resolution only can be set between 10~25400000000");
      Click(box, IDOK);
      EXPECT_TRUE(WaitUntilClosed(box));
      // Closing the message must not end the dialog behind it; only the Cancel below does.
      EXPECT_TRUE(IsWindow(dialog));
      Click(dialog, IDCANCEL);
      EXPECT_TRUE(WaitUntilClosed(dialog));
    });
    EXPECT_EQ(ShowProperties(), 1);
  }
  EXPECT_EQ(Int(Settings(), 396), 5);
}

TEST_F(DialogWindows, CustomPaperDialogFromTheButtonAddsAPaper) {
  const size_t before = Papers().size();
  InCustomPaperDialog([&](HWND dialog, HWND custom) {
    EXPECT_EQ(ComboItems(custom, kPaperName), ComboItems(dialog, kPaperSize));
    EXPECT_EQ(ItemText(custom, kPaperName), "A4");
    // The arrow key on a margin edit steps its up-down control by 1 mm.
    Type(custom, kTopMargin, "12.3");
    ArrowKey(custom, kTopMargin, true);
    EXPECT_EQ(ItemText(custom, kTopMargin), "13.3");
    Type(custom, kLeftMargin, "10");
    Type(custom, kPaperName, "Wine paper");
    Click(custom, IDOK);
    EXPECT_TRUE(WaitUntilClosed(custom));
    // Back in the settings dialog, the new paper is the one selected.
    EXPECT_TRUE(Eventually([&] { return ItemText(dialog, kPaperSize) == "CustomWine paper"; }))
        << ItemText(dialog, kPaperSize);
    Click(dialog, IDOK);
    EXPECT_TRUE(WaitUntilClosed(dialog));
  });
  const std::vector<PaperSize> papers = Papers();
  ASSERT_EQ(papers.size(), before + 1);
  // The dialog puts "Custom" before the typed name, and the new paper goes to the end of the list.
  EXPECT_STREQ(papers.back().name, "CustomWine paper");
  EXPECT_EQ(papers.back().code, 650);
  // Typed millimetres are stored as tenths: 10 becomes 100, and 12.3 stepped up to 13.3 becomes
  // 133.
  EXPECT_EQ(papers.back().left, 100);
  EXPECT_EQ(papers.back().top, 133);
  EXPECT_EQ(Short(Settings(), 46), 650);
}

TEST_F(DialogWindows, DeletingAnUnknownNameShowsTheMessageAndDisablesCancel) {
  const size_t before = Papers().size();
  InCustomPaperDialog([&](HWND dialog, HWND custom) {
    Type(custom, kPaperName, "No such paper");
    Click(custom, kDelete);
    HWND box = WaitForDialog(kMessageCaption);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(MessageText(box),
              AnsiText(L"Specified paper is not existing\u00A3\u00ACcan not be deleted"));
    Click(box, IDOK);
    EXPECT_TRUE(WaitUntilClosed(box));
    // The button is disabled on the dialog's own thread some time after the box has gone, so the
    // state is polled.
    EXPECT_TRUE(Eventually([&] { return !Enabled(custom, IDCANCEL); }));
    // Escape does nothing now; OK closes (nothing changed, nothing written).
    PostMessageA(custom, WM_COMMAND, IDCANCEL, 0);
    // The command was only posted. Without this pause the next check could pass before the dialog
    // had even seen it.
    Sleep(50);
    EXPECT_TRUE(IsWindow(custom));
    // An existing name again, so that OK adds no paper; the count at the end confirms it.
    Type(custom, kPaperName, "A4");
    Click(custom, IDOK);
    EXPECT_TRUE(WaitUntilClosed(custom));
    Click(dialog, IDCANCEL);
    EXPECT_TRUE(WaitUntilClosed(dialog));
  });
  EXPECT_EQ(Papers().size(), before);
}

}  // namespace
}  // namespace tarvo
