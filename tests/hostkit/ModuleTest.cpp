// The host kit against the real driver module of this build.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "tests/hostkit/TempFolder.h"
#include "tools/hostkit/DriverModule.h"
#include "tools/hostkit/DriverSession.h"
#include "tools/hostkit/InputFormats.h"

namespace tarvo::hostkit {
namespace {

using ::testing::HasSubstr;

std::string BinPath(const std::string& name) {
  const char* bin = std::getenv("TARVO_BIN_DIR");
  return (std::filesystem::path(bin != nullptr ? bin : TARVO_BINARY_DIR "/bin") / name).string();
}

class ModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("TARVO_HOME", home_.path().string().c_str(), 1);
    std::string error;
    module_ = DriverModule::Load(BinPath(kDriverModuleName), error);
    ASSERT_TRUE(module_) << error;
  }
  testing::TempFolder home_;
  std::unique_ptr<DriverModule> module_;
};

TEST(DriverModuleTest, LoadFailuresNameThePath) {
  std::string error;
  EXPECT_FALSE(DriverModule::Load("/nonexistent/Tarvo.hdi", error));
  EXPECT_THAT(error, HasSubstr("/nonexistent/Tarvo.hdi"));
  // A library without the entry point.
#if defined(_WIN32)
  std::string library = BinPath("HDIDriver.dll");
#else
  std::string library = BinPath("libHDIDriver.so");
#endif
  EXPECT_FALSE(DriverModule::Load(library, error));
  EXPECT_EQ(error, "the driver module " + library + " does not export IT_Driver");
}

TEST_F(ModuleTest, SessionsAreSeparateDriversWithTheDefaultBlock) {
  std::string error;
  auto first = DriverSession::Create(*module_, error);
  auto second = DriverSession::Create(*module_, error);
  ASSERT_TRUE(first && second) << error;
  EXPECT_NE(&first->driver(), &second->driver());
  EXPECT_EQ(first->registrar().acceptCount(), 1);
  EXPECT_EQ(first->DeviceName(), "VEMU Tarvo 1.0");
  SettingsBytes defaults = first->DefaultSettings();
  ASSERT_EQ(defaults.size(), 1180u);
  uint16_t extra;
  int16_t paper;
  int32_t resolution;
  std::memcpy(&extra, defaults.data() + 38, 2);
  std::memcpy(&paper, defaults.data() + 46, 2);
  std::memcpy(&resolution, defaults.data() + 396, 4);
  EXPECT_EQ(extra, 1024);
  EXPECT_EQ(paper, 9);
  EXPECT_EQ(resolution, 2540);
}

TEST_F(ModuleTest, SettingsGoInAndComeBackThroughHandles) {
  std::string error;
  auto session = DriverSession::Create(*module_, error);
  ASSERT_TRUE(session) << error;
  SettingsBytes block = session->DefaultSettings();
  int32_t resolution = 25400;
  std::memcpy(block.data() + 396, &resolution, 4);
  ASSERT_TRUE(session->LoadSettings(block));
  EXPECT_EQ(session->ReadSettings(), block);
  // A block of another driver-extra size is refused and changes nothing.
  SettingsBytes foreign = block;
  foreign[38] = 0xFF;
  EXPECT_FALSE(session->LoadSettings(foreign));
  EXPECT_EQ(session->ReadSettings(), block);
}

TEST_F(ModuleTest, PapersComeFromTheHostFolder) {
  std::string error;
  auto session = DriverSession::Create(*module_, error);
  ASSERT_TRUE(session) << error;
  std::vector<PaperSize> papers = session->Papers();
  ASSERT_FALSE(papers.empty());
  bool a4 = false;
  for (const PaperSize& paper : papers)
    if (paper.code == 9) a4 = paper.width == 2100 && paper.height == 2970;
  EXPECT_TRUE(a4) << "the seeded list holds A4 as code 9";
}

TEST(InputFormatsTest, ChosenByExtensionWithoutRegardToCase) {
  static const InputFormatRegistration kFirst({"first", {".aaa", ".bbb"}, nullptr});
  static const InputFormatRegistration kSecond({"second", {".ccc"}, nullptr});
  ASSERT_NE(FindInputFormat("x/y.BBB"), nullptr);
  EXPECT_STREQ(FindInputFormat("x/y.BBB")->name, "first");
  EXPECT_STREQ(FindInputFormat("z.ccc")->name, "second");
  EXPECT_EQ(FindInputFormat("z.ddd"), nullptr);
  EXPECT_EQ(FindInputFormat("aaa"), nullptr);
  EXPECT_THAT(KnownExtensions(), HasSubstr(".aaa, .bbb and .ccc"));
}

}  // namespace
}  // namespace tarvo::hostkit
