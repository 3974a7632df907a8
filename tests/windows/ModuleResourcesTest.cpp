// The dialog templates and strings compiled into Tarvo.hdi (its .rc file)
// hold what the dialogs' own templates hold, control by control: the real
// windows are made from the first, the dialog logic runs on the second.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "dialogs/ModuleResources.h"
#include "host/DriverInterface.h"
#include "host/LittleEndian.h"
#include "platform/Resources.h"
#include "tests/windows/support/ModuleFiles.h"

namespace tarvo {
namespace {

using platform::ControlKind;

// Compares the dialogs and strings compiled into the driver module with the tables that
// DriverModuleResources returns. ReadDialog walks the raw template with a TemplateReader and fills
// plain structs, and IsKind translates a window class and its style bits into the control kinds of
// the tables. The reader has only a moving position and no end, so every field must be read or
// skipped in template order, even those nobody compares. Dialog texts are compared as UTF-8,
// string table entries in the process's code page.
std::string Utf8(const std::u16string& text) {
  // One UTF-16 unit needs at most 3 bytes (a surrogate pair needs 4 for its two units), plus one
  // byte for the terminator.
  std::string bytes(text.size() * 3 + 1, '\0');
  int length = WideCharToMultiByte(CP_UTF8, 0, reinterpret_cast<const wchar_t*>(text.c_str()), -1,
                                   bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr);
  // The returned length counts the terminator, which is dropped here; 0 means failure and gives an
  // empty string.
  bytes.resize(length > 0 ? length - 1 : 0);
  return bytes;
}

// Goes through UTF-16, as Windows has no direct conversion between two byte encodings. The input
// must be valid text that ends in a null.
std::string Ansi(const char* utf8) {
  std::wstring wide(std::strlen(utf8) + 1, L'\0');
  wide.resize(
      MultiByteToWideChar(CP_UTF8, 0, utf8, -1, wide.data(), static_cast<int>(wide.size())) - 1);
  // Two bytes per unit are enough for a double-byte code page such as 932.
  std::string bytes(wide.size() * 2 + 1, '\0');
  bytes.resize(WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, bytes.data(),
                                   static_cast<int>(bytes.size()), nullptr, nullptr) -
               1);
  return bytes;
}

/// Reads a DLGTEMPLATEEX resource.
class TemplateReader {
 public:
  // The data is not copied, so the module that holds it must stay loaded while reading.
  explicit TemplateReader(const unsigned char* data) : at_(data) {}

  uint16_t Word() {
    const uint16_t value = LoadLE<uint16_t>(at_);
    at_ += 2;
    return value;
  }
  uint32_t Dword() {
    const uint32_t value = LoadLE<uint32_t>(at_);
    at_ += 4;
    return value;
  }
  int16_t Short() { return static_cast<int16_t>(Word()); }
  // Reads up to and including the zero unit, so the position ends behind the terminator; an empty
  // string still takes two bytes.
  std::u16string String() {
    std::u16string text;
    for (uint16_t unit = Word(); unit != 0; unit = Word())
      text.push_back(static_cast<char16_t>(unit));
    return text;
  }
  /// A name or an ordinal (0xFFFF, then the number); ordinals come back as "#n".
  std::u16string NameOrOrdinal() {
    // Looks ahead without moving, because any other value is already the first character of the
    // string. For example 0xFFFF, 0x0080 gives "#128", while a single zero word gives an empty
    // string.
    if (LoadLE<uint16_t>(at_) == 0xFFFF) {
      at_ += 2;
      std::string number = "#" + std::to_string(Word());
      return std::u16string(number.begin(), number.end());
    }
    return String();
  }
  // Counts from the start of the template, not from address zero: offset 30 moves on to 32, and
  // offset 32 stays.
  void AlignToDword(const unsigned char* base) {
    while ((at_ - base) % 4 != 0) ++at_;
  }
  void Skip(size_t bytes) { at_ += bytes; }

 private:
  const unsigned char* at_;
};

// One control as the template stores it, with its class still as a name or as "#n"; ClassName
// makes the two comparable.
struct ResourceControl {
  uint32_t style;
  int16_t x, y, cx, cy;
  int32_t id;
  std::u16string className;
  std::string text;
};

// The size and the name of the font stay 0 and empty when the template has no font.
struct ResourceDialog {
  uint32_t style;
  int16_t cx, cy;
  std::string caption;
  int pointSize;
  std::string font;
  std::vector<ResourceControl> controls;
};

// A missing resource records a failure and gives an empty dialog, so the caller's comparisons
// still run.
ResourceDialog ReadDialog(HMODULE module, int id) {
  // The cast is needed because RT_DIALOG is a wide or a narrow pointer depending on the build; it
  // carries a number, not text, so nothing is converted.
  HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), reinterpret_cast<LPCSTR>(RT_DIALOG));
  EXPECT_NE(found, nullptr) << id;
  ResourceDialog dialog = {};
  if (found == nullptr) return dialog;
  // Points straight into the loaded module; there is nothing to free.
  auto* base = static_cast<const unsigned char*>(LockResource(LoadResource(module, found)));
  TemplateReader read(base);
  // These two words tell an extended template from the older kind, whose fields are laid out
  // differently.
  EXPECT_EQ(read.Word(), 1);       // dlgVer
  EXPECT_EQ(read.Word(), 0xFFFF);  // signature: an extended template
  read.Dword();                    // helpID
  read.Dword();                    // exStyle
  dialog.style = read.Dword();
  int count = read.Word();
  // The dialog's own position is read only to get past it and is not compared.
  read.Short();
  read.Short();
  dialog.cx = read.Short();
  dialog.cy = read.Short();
  read.NameOrOrdinal();  // menu
  read.NameOrOrdinal();  // class
  dialog.caption = Utf8(read.String());
  // The font fields exist only with this style bit. Reading them without it would swallow the
  // start of the first control.
  if (dialog.style & DS_SETFONT) {
    dialog.pointSize = read.Word();
    read.Word();   // weight
    read.Skip(2);  // italic, charset
    dialog.font = Utf8(read.String());
  }
  for (int i = 0; i < count; ++i) {
    // Each control starts on a 4-byte boundary, while the texts before it can end on any even
    // offset.
    read.AlignToDword(base);
    ResourceControl control = {};
    read.Dword();  // helpID
    read.Dword();  // exStyle
    control.style = read.Dword();
    control.x = read.Short();
    control.y = read.Short();
    control.cx = read.Short();
    control.cy = read.Short();
    // Ids have 32 bits in an extended template; as a signed number 0xFFFFFFFF, usual for static
    // texts, becomes -1.
    control.id = static_cast<int32_t>(read.Dword());
    control.className = read.NameOrOrdinal();
    control.text = Utf8(read.NameOrOrdinal());
    // The count is read first, and the skip then starts behind it; a count of 0 moves only past
    // the count itself.
    read.Skip(read.Word());  // creation data
    dialog.controls.push_back(control);
  }
  return dialog;
}

/// The window class by name, whether the template has the predefined class's
/// ordinal or its name (in any letter case).
std::string ClassName(const std::u16string& name) {
  std::string upper = Utf8(name);
  for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  if (upper == "#128") return "BUTTON";
  if (upper == "#129") return "EDIT";
  if (upper == "#130") return "STATIC";
  if (upper == "#133") return "COMBOBOX";
  // An ordinal that is not listed stays as "#n" and so matches no kind below.
  return upper;
}

/// The class and the style bits that make a control of this kind.
bool IsKind(const ResourceControl& control, ControlKind kind) {
  const std::string c = ClassName(control.className);
  // The low four bits of a button's style are a number that names its type, not separate flags, so
  // they are compared as a whole.
  const uint32_t type = control.style & 0x0F;
  switch (kind) {
    case ControlKind::kDefaultPushButton:
      return c == "BUTTON" && type == BS_DEFPUSHBUTTON;
    case ControlKind::kPushButton:
      return c == "BUTTON" && type == BS_PUSHBUTTON;
    case ControlKind::kGroupBox:
      return c == "BUTTON" && type == BS_GROUPBOX;
    case ControlKind::kRadioButton:
      return c == "BUTTON" && type == BS_AUTORADIOBUTTON;
    case ControlKind::kStatic:
      return c == "STATIC";
    case ControlKind::kEdit:
      return c == "EDIT";
    case ControlKind::kDropDownList:
      // The low two bits hold the combo box type: 2 is a drop-down with an edit field, 3 a pure
      // list. Testing single bits would confuse the two.
      return c == "COMBOBOX" && (control.style & 3) == CBS_DROPDOWNLIST;
    case ControlKind::kDropDownCombo:
      return c == "COMBOBOX" && (control.style & 3) == CBS_DROPDOWN;
    case ControlKind::kUpDown:
      return c == "MSCTLS_UPDOWN32";
  }
  return false;
}

class CompiledResources : public ::testing::Test {
 protected:
  void SetUp() override {
    // Loaded by its full path beside the test program, so that no other module of this name is
    // picked up.
    module_ = LoadLibraryA((windows_testing::ProgramFolder() + kDriverModuleName).c_str());
    ASSERT_NE(module_, nullptr);
  }
  void TearDown() override {
    if (module_ != nullptr) FreeLibrary(module_);
  }
  HMODULE module_ = nullptr;
};

TEST_F(CompiledResources, DialogTemplatesMatchTheDialogsOwnControlByControl) {
  for (const platform::DialogTemplate& wanted : dialogs::DriverModuleResources().dialogs) {
    SCOPED_TRACE(wanted.id);
    ResourceDialog dialog = ReadDialog(module_, wanted.id);
    EXPECT_EQ(dialog.caption, wanted.caption);
    EXPECT_EQ(dialog.font, wanted.fontName);
    EXPECT_EQ(dialog.pointSize, wanted.fontSize);
    EXPECT_EQ(dialog.cx, wanted.width);
    EXPECT_EQ(dialog.cy, wanted.height);
    // Must stop the test, since the loop uses one index for both lists.
    ASSERT_EQ(dialog.controls.size(), wanted.controls.size());
    for (size_t i = 0; i < wanted.controls.size(); ++i) {
      const platform::ControlTemplate& w = wanted.controls[i];
      const ResourceControl& c = dialog.controls[i];
      SCOPED_TRACE(std::to_string(i) + " (" + std::to_string(w.id) + ")");
      EXPECT_EQ(c.id, w.id);
      EXPECT_TRUE(IsKind(c, w.kind)) << Utf8(c.className) << " style " << std::hex << c.style;
      EXPECT_EQ(c.text, w.text);
      EXPECT_EQ(c.x, w.x);
      EXPECT_EQ(c.y, w.y);
      EXPECT_EQ(c.cx, w.width);
      EXPECT_EQ(c.cy, w.height);
      // The two sides say the opposite: the resource marks what is visible, the table what is
      // hidden.
      EXPECT_EQ((c.style & WS_VISIBLE) == 0, (w.style & platform::kStyleHidden) != 0);
      EXPECT_EQ((c.style & WS_DISABLED) != 0, (w.style & platform::kStyleDisabled) != 0);
      if (w.kind == ControlKind::kRadioButton) {
        EXPECT_EQ((c.style & WS_GROUP) != 0, (w.style & platform::kStyleGroup) != 0);
      }
      // The low style bits mean something else in each window class, so such a bit is compared
      // only for its own kind of control.
      if (w.kind == ControlKind::kEdit) {
        EXPECT_EQ((c.style & ES_NUMBER) != 0, (w.style & platform::kStyleDigitsOnly) != 0);
      }
      if (w.kind == ControlKind::kDropDownList || w.kind == ControlKind::kDropDownCombo) {
        EXPECT_EQ((c.style & CBS_SORT) != 0, (w.style & platform::kStyleSorted) != 0);
      }
      if (w.kind == ControlKind::kUpDown) {
        EXPECT_EQ((c.style & UDS_ARROWKEYS) != 0, (w.style & platform::kStyleArrowKeys) != 0);
        EXPECT_EQ((c.style & UDS_ALIGNRIGHT) != 0, (w.style & platform::kStyleAlignRight) != 0);
        // The buddy is the control before it (UDS_AUTOBUDDY).
        EXPECT_NE(c.style & UDS_AUTOBUDDY, 0u);
        // Guards the access to the control before this one.
        ASSERT_GT(i, 0u);
        EXPECT_EQ(dialog.controls[i - 1].id, w.buddy);
      }
    }
  }
}

TEST_F(CompiledResources, StringTableMatchesTheDialogsOwnInTheCodePage) {
  for (const platform::StringResource& wanted : dialogs::DriverModuleResources().strings) {
    char text[1024] = {};
    // Gives the length without the terminator, and 0 when the string is missing.
    int length = LoadStringA(module_, static_cast<UINT>(wanted.id), text, sizeof text);
    EXPECT_GT(length, 0) << wanted.id;
    EXPECT_EQ(std::string(text, length > 0 ? length : 0), Ansi(wanted.text)) << wanted.id;
  }
  char none[8] = {};
  // Shows that an id the table lacks really gives 0, which the length check above depends on.
  EXPECT_EQ(LoadStringA(module_, 4007, none, sizeof none), 0);
}

}  // namespace
}  // namespace tarvo
