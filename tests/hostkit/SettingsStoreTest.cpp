#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "tests/hostkit/TempFolder.h"
#include "tools/hostkit/SettingsStore.h"

namespace tarvo::hostkit {
namespace {

namespace fs = std::filesystem;

SettingsBytes Block(unsigned char fill) {
  SettingsBytes block(1180, fill);
  uint16_t extra = 1024;
  std::memcpy(block.data() + 38, &extra, 2);
  return block;
}

void WriteFile(const std::string& path, const SettingsBytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

TEST(SettingsStoreTest, FirstUseGivesTheDefaults) {
  testing::TempFolder folder;
  std::string problem = "stale";
  EXPECT_EQ(LoadStoredSettings(folder / "settings.bin", Block(1), problem), Block(1));
  EXPECT_EQ(problem, "");
}

TEST(SettingsStoreTest, StoredBlockComesBackAndNoTemporaryStays) {
  testing::TempFolder folder;
  std::string path = folder / "deeper/still/settings.bin";
  std::string error, problem;
  ASSERT_TRUE(StoreSettings(path, Block(7), error)) << error;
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
  for (const SettingsBytes& stored : {SettingsBytes(100, 3), SettingsBytes(1181, 3), otherExtra}) {
    testing::TempFolder folder;
    std::string path = folder / "settings.bin";
    WriteFile(path, stored);
    std::string problem;
    EXPECT_EQ(LoadStoredSettings(path, Block(1), problem), Block(1));
    EXPECT_NE(problem.find(path), std::string::npos) << problem;
  }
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
