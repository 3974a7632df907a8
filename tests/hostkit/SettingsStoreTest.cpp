/*
 * Checks that a settings block survives on disk between uses and that a failed load tells the
 * caller what happened. A missing file gives the defaults silently, a malformed one gives the
 * defaults with a problem text and is moved aside, and an unreadable one gives an empty block and
 * stays put. A further test covers the warning for a paper code that the list does not hold.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "host/LittleEndian.h"
#include "tests/support/TempFolder.h"
#include "tools/hostkit/SettingsBlock.h"
#include "tools/hostkit/SettingsStore.h"

namespace tarvo::hostkit {
namespace {

namespace fs = std::filesystem;

// The fill tells blocks apart in comparisons. The driver-extra size must be 1024, or loading would
// treat the block as damaged.
SettingsBytes Block(unsigned char fill) {
  SettingsBytes block(1180, fill);
  StoreLE<uint16_t>(block.data() + 38, 1024);  // driver extra
  return block;
}

void WriteFile(const std::string& path, const SettingsBytes& bytes) {
  // Writes the bytes as they are, so a test can place a malformed file; the stream closes on
  // return.
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

TEST(SettingsStoreTest, FirstUseGivesTheDefaults) {
  testing::TempFolder folder;
  // Starts with old text to show that a load without trouble clears it.
  std::string problem = "stale";
  EXPECT_EQ(LoadStoredSettings(folder / "settings.bin", Block(1), problem), Block(1));
  EXPECT_EQ(problem, "");
}

TEST(SettingsStoreTest, StoredBlockComesBackAndNoTemporaryStays) {
  testing::TempFolder folder;
  // Neither folder exists yet, so storing has to create both.
  std::string path = folder / "deeper/still/settings.bin";
  std::string error, problem;
  ASSERT_TRUE(StoreSettings(path, Block(7), error)) << error;
  // The second store must replace an existing file, not just create a new one.
  ASSERT_TRUE(StoreSettings(path, Block(9), error)) << error;
  EXPECT_EQ(LoadStoredSettings(path, Block(1), problem), Block(9));
  EXPECT_EQ(problem, "");
  int entries = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(path).parent_path())) {
    (void)entry;
    ++entries;
  }
  EXPECT_EQ(entries, 1);
}

TEST(SettingsStoreTest, UnusableFilesGiveTheDefaultsAndSaySo) {
  SettingsBytes otherExtra = Block(3);
  otherExtra[38] = 0xFF;  // driver-extra size 1279
  // One block too short, one a single byte too long, and one of the right length with a wrong size
  // field: the length has to match exactly.
  for (const SettingsBytes& stored : {SettingsBytes(100, 3), SettingsBytes(1181, 3), otherExtra}) {
    // A new folder for each round, so a .damaged file from an earlier one cannot satisfy the
    // checks.
    testing::TempFolder folder;
    std::string path = folder / "settings.bin";
    WriteFile(path, stored);
    std::string problem;
    EXPECT_EQ(LoadStoredSettings(path, Block(1), problem), Block(1));
    EXPECT_NE(problem.find(path), std::string::npos) << problem;
    // What it held is kept aside, not lost to the defaults.
    EXPECT_NE(problem.find("it is kept as " + path + ".damaged"), std::string::npos) << problem;
    EXPECT_FALSE(fs::exists(path));
    std::ifstream kept(path + ".damaged", std::ios::binary);
    EXPECT_EQ(SettingsBytes(std::istreambuf_iterator<char>(kept), std::istreambuf_iterator<char>()),
              stored);
  }
}

TEST(SettingsStoreTest, AnUnreadableFileIsAnErrorAndStaysAsItIs) {
  testing::TempFolder folder;
  const std::string path = folder / "settings.bin";
  // A folder in the file's place makes reading fail even for the superuser.
  fs::create_directory(path);
  std::string problem;
  // The empty block sets this case apart from a damaged file, for which the defaults come back.
  EXPECT_TRUE(LoadStoredSettings(path, Block(1), problem).empty());
  EXPECT_EQ(problem, "cannot read the settings file " + path + ": Is a directory");
  EXPECT_TRUE(fs::is_directory(path));
#if !defined(_WIN32)
  if (geteuid() != 0) {  // root reads any file
    // Removes the empty folder so that a plain file can take its path.
    fs::remove(path);
    WriteFile(path, Block(9));
    fs::permissions(path, fs::perms::none);
    EXPECT_TRUE(LoadStoredSettings(path, Block(1), problem).empty());
    EXPECT_EQ(problem, "cannot read the settings file " + path + ": Permission denied");
    fs::permissions(path, fs::perms::owner_all);
  }
#endif
}

TEST(SettingsStoreTest, APaperCodeTheListLacksIsNamedWithThePaperUsed) {
  SettingsBytes block(1180, 0);
  auto put32 = [&](size_t offset, int32_t value) { StoreLE<int32_t>(block.data() + offset, value); };
  // The chosen code, which is not in the list, differs from the applied code 9 below. The warning
  // takes the name A4 from the list by the applied code, and the size from the block: 2100 tenths
  // of a millimetre print as 210.0.
  StoreLE<int16_t>(block.data() + settings_offset::kPaperSize, 12345);
  put32(348, 9);     // applied paper code
  put32(352, 2100);  // its width and height as placed
  put32(356, 2970);
  PaperSize a4{};
  a4.code = 9;
  std::strcpy(a4.name, "A4");
  PaperSize a3{};
  a3.code = 8;
  std::strcpy(a3.name, "A3");
  EXPECT_EQ(UnknownPaperWarning(block, {a3, a4}),
            "the settings choose paper code 12345, which the paper list lacks; the driver plots on "
            "A4 (code 9, 210.0 x 297.0 mm)");
  // Code 8 is in the list, so there is no warning, although the applied paper in the block is
  // still 9.
  StoreLE<int16_t>(block.data() + settings_offset::kPaperSize, 8);
  EXPECT_EQ(UnknownPaperWarning(block, {a3, a4}), "");
  // Code 0 is the custom paper, which needs no entry in the list.
  StoreLE<int16_t>(block.data() + settings_offset::kPaperSize, 0);
  EXPECT_EQ(UnknownPaperWarning(block, {a3, a4}), "");
}

TEST(SettingsStoreTest, UnwritableFolderFailsNamingThePath) {
  testing::TempFolder folder;
  WriteFile(folder / "file", Block(1));
  std::string path = folder / "file/settings.bin";  // below a plain file
  std::string error;
  EXPECT_FALSE(StoreSettings(path, Block(2), error));
  EXPECT_NE(error.find(path), std::string::npos) << error;
}

}  // namespace
}  // namespace tarvo::hostkit
