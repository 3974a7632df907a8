// The host kit against the real driver module of this build.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "host/LittleEndian.h"
#include "tests/support/HostFolder.h"
#include "tools/hostkit/DriverModule.h"
#include "tools/hostkit/DriverSession.h"
#include "tools/hostkit/InputFormats.h"
#include "tools/hostkit/PlotSession.h"
#include "tools/hostkit/TerminalUi.h"

namespace tarvo::hostkit {
namespace {

using ::testing::HasSubstr;

// The environment variable takes precedence over the build folder compiled in, so the same test
// program can be pointed at modules elsewhere.
std::string BinPath(const std::string& name) {
  const char* bin = std::getenv("TARVO_BIN_DIR");
  return (std::filesystem::path(bin != nullptr ? bin : TARVO_BINARY_DIR "/bin") / name).string();
}

// The framework builds a new fixture for each test, so each one loads the module itself and has
// its own temporary home.
class ModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    module_ = DriverModule::Load(BinPath(kDriverModuleName), error);
    // A fatal failure in SetUp keeps the test body from running, which is why the tests
    // dereference module_ without checking it.
    ASSERT_TRUE(module_) << error;
  }
  // Declared before module_ and therefore destroyed after it: the module is released while the
  // temporary home still exists.
  testing::TemporaryHome home_;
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
  // This library exists, so the failure comes from the lookup of the entry point and the message
  // names the missing export.
  EXPECT_FALSE(DriverModule::Load(library, error));
  EXPECT_EQ(error, "the driver module " + library + " does not export IT_Driver");
  // LoadDriver reports the same kind of failure through its return value and leaves the session in
  // `loaded` empty.
  LoadedDriver loaded;
  EXPECT_FALSE(LoadDriver(library, loaded, error));
  EXPECT_FALSE(loaded.session);
  EXPECT_THAT(error, HasSubstr(library));
}

TEST_F(ModuleTest, SessionsAreSeparateDriversWithTheDefaultBlock) {
  std::string error;
  auto first = DriverSession::Create(*module_, error);
  // The first session is still alive here, so two drivers from one module must coexist without
  // sharing an object.
  auto second = DriverSession::Create(*module_, error);
  ASSERT_TRUE(first && second) << error;
  EXPECT_NE(&first->driver(), &second->driver());
  EXPECT_EQ(first->registrar().acceptCount(), 1);
  EXPECT_EQ(first->DeviceName(), "VEMU Tarvo 1.0");
  SettingsBytes defaults = first->DefaultSettings();
  ASSERT_EQ(defaults.size(), 1180u);
  EXPECT_EQ(LoadLE<uint16_t>(defaults.data() + 38), 1024);  // driver extra
  EXPECT_EQ(LoadLE<int16_t>(defaults.data() + 46), 9);       // paper
  EXPECT_EQ(LoadLE<int32_t>(defaults.data() + 396), 2540);   // resolution
}

TEST_F(ModuleTest, SettingsGoInAndComeBackThroughHandles) {
  std::string error;
  auto session = DriverSession::Create(*module_, error);
  ASSERT_TRUE(session) << error;
  SettingsBytes block = session->DefaultSettings();
  // Ten times the default of 2540, so the comparison below cannot succeed on a block the session
  // ignored.
  StoreLE<int32_t>(block.data() + 396, 25400);  // resolution
  ASSERT_TRUE(session->LoadSettings(block));
  EXPECT_EQ(session->ReadSettings(), block);
  // A block of another driver-extra size is refused and changes nothing.
  SettingsBytes foreign = block;
  // Changes the low byte of the driver-extra size: 1024 is stored as 00 04 and becomes FF 04,
  // which is 1279. The block's real length stays the same, so the refusal rests on the field.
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
  // Stays false when code 9 is absent, so a missing A4 and one of the wrong size fail the same
  // check.
  bool a4 = false;
  for (const PaperSize& paper : papers)
    if (paper.code == 9) a4 = paper.width == 2100 && paper.height == 2970;
  EXPECT_TRUE(a4) << "the seeded list holds A4 as code 9";
}

TEST_F(ModuleTest, PlotSessionQueriesThePageThroughTheTable) {
  std::string error;
  auto session = DriverSession::Create(*module_, error);
  ASSERT_TRUE(session) << error;
  PlotSession plot(*session, "");
  // A4 of the seeded list with its margins (58 left and right, 178 top and
  // bottom, tenths of a millimetre) at 2540 dpi.
  PageInfo page = plot.QueryPage();
  EXPECT_EQ(page.physicalWidth, 21000);
  EXPECT_EQ(page.physicalHeight, 29700);
  EXPECT_EQ(page.printableWidth, 19840);
  EXPECT_EQ(page.printableHeight, 26140);
  EXPECT_EQ(page.offsetX, 580);
  EXPECT_EQ(page.offsetY, 1780);
  EXPECT_EQ(page.resolution, 2540);
  // Settings through the session change what the table answers.
  ASSERT_EQ(plot.ApplySettings({8, 2, 254}, error), 1) << error;
  // At 254 dpi one device unit is a tenth of a millimetre, so the sizes equal those of the paper
  // list, with width and height exchanged for orientation 2.
  page = plot.QueryPage();
  EXPECT_EQ(page.physicalWidth, 4200);  // A3 on its side
  EXPECT_EQ(page.physicalHeight, 2970);
  EXPECT_EQ(page.resolution, 254);
  // The empty fields ask for no change of orientation or resolution. An unknown paper gives 0 and
  // a reason.
  EXPECT_EQ(plot.ApplySettings({4242, {}, {}}, error), 0);
  EXPECT_EQ(error, "paper code 4242 is not in the paper list");
}

TEST_F(ModuleTest, PlotSessionKnowsWhereEachDocumentWent) {
#if defined(_WIN32)
  GTEST_SKIP() << "the driver module shows the system's save dialog there, which no program "
                  "sink answers (tests/windows drives it)";
#endif
  std::string error;
  auto session = DriverSession::Create(*module_, error);
  ASSERT_TRUE(session) << error;
  std::string first = home_ / "first.jww", chosen = home_ / "asked/Drawing1.jww";
  std::filesystem::create_directories(home_ / "asked");
  TerminalUi ui(home_ / "asked", false);
  // Declared after the sink it installs, so it is destroyed first and the sink is not left
  // installed after its own end.
  ScopedUiSink installed(ui);
  {
    PlotSession plot(*session, first);
    // With an empty output name the document goes to the path given to the PlotSession.
    EXPECT_EQ(plot.StartDocument("doc", ""), 1);
    EXPECT_TRUE(plot.documentPending());
    EXPECT_EQ(plot.EndDocument(), 1);
    // A second document in the same installation: the host starts afresh.
    EXPECT_EQ(plot.StartDocument("", "FILE:"), 1);
    EXPECT_EQ(plot.EndDocument(), 1);
    // The folder does not exist, so the start fails. The attempt is still listed as the third
    // document, and without a call to EndDocument it remains pending.
    EXPECT_EQ(plot.StartDocument("doc", home_ / "no/such/x.jww"), 0);
    ASSERT_EQ(plot.documents().size(), 3u);
    EXPECT_EQ(plot.documents()[0].path, first);
    EXPECT_TRUE(plot.documents()[0].started && plot.documents()[0].ended);
    EXPECT_EQ(plot.documents()[1].path, chosen);
    EXPECT_FALSE(plot.documents()[2].started);
    EXPECT_TRUE(plot.documentPending()) << "ended when the session goes";
  }
  // Looked at after the PlotSession is gone, so its cleanup of the failed third document must have
  // left the two finished drawings in place.
  EXPECT_TRUE(std::filesystem::exists(first));
  EXPECT_TRUE(std::filesystem::exists(chosen));
}

// A host that goes away in the middle of a document (its input failed, an
// exception unwound it) must not have half a drawing written over the old one.
TEST_F(ModuleTest, ADocumentLeftOpenIsAbandonedAndTheOldDrawingStays) {
  std::string error;
  auto session = DriverSession::Create(*module_, error);
  ASSERT_TRUE(session) << error;
  const std::filesystem::path folder = home_ / "drawings";
  std::filesystem::create_directories(folder);
  const std::filesystem::path target = folder / "plan.jww";
  std::ofstream(target, std::ios::binary) << "the old drawing";
  {
    // The inner scope destroys the session with the document still open, and the target is read
    // back only after that.
    PlotSession plot(*session, target.string());
    ASSERT_EQ(plot.StartDocument("doc", ""), 1);
    const DevicePoint line[] = {{0, 0}, {1000, 1000}};
    EXPECT_EQ(plot.Polyline(line, 2), 1);
  }
  std::ifstream in(target, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the old drawing");
  // A count of one means that plan.jww is alone in the folder.
  size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++files;
  EXPECT_EQ(files, 1u) << "no temporary file stays beside the drawing";
}

// A user who cancels every save dialog, noting what was proposed.
class CancellingUi final : public platform::UiSink {
 public:
  // Answers at once with OK, so a message from the driver cannot hold up the test.
  int MessageBox(WindowHandle, const std::string&, const std::string&) override {
    return platform::kMessageBoxOk;
  }
  // Returning false is the cancel. The unnamed string, which would take the chosen path, is left
  // untouched.
  bool SaveFileName(const platform::SaveFileRequest& request, std::string&) override {
    proposed.push_back(request.proposedName);
    return false;
  }
  std::vector<std::string> proposed;
};

TEST_F(ModuleTest, CancelledSaveDialogMeansNoDocument) {
#if defined(_WIN32)
  GTEST_SKIP() << "the driver module shows the system's save dialog there, which no program "
                  "sink answers (tests/windows drives it)";
#endif
  std::string error;
  auto session = DriverSession::Create(*module_, error);
  ASSERT_TRUE(session) << error;
  CancellingUi ui;
  ScopedUiSink installed(ui);
  PlotSession plot(*session, "");
  // The proposed name drops the Windows folders and the last extension but keeps the inner dot:
  // C:\plans\site.plan.dwg gives site.plan.jww. The lower-case "file:" opens the dialog just as
  // "FILE:" does.
  EXPECT_EQ(plot.StartDocument("C:\\plans\\site.plan.dwg", "file:"), 0);
  EXPECT_EQ(ui.proposed, std::vector<std::string>{"site.plan.jww"});
  ASSERT_EQ(plot.documents().size(), 1u);
  EXPECT_FALSE(plot.documents()[0].started);
  EXPECT_EQ(plot.documents()[0].path, "");
  EXPECT_EQ(plot.EndDocument(), 1) << "releases the document the failed start made";
  // A relative path: the proposed name must not have been created in the current folder.
  EXPECT_FALSE(std::filesystem::exists("site.plan.jww"));
}

TEST(InputFormatsTest, ChosenByExtensionWithoutRegardToCase) {
  // Lookup and listing work from the names and extensions, so the other two fields can stay null
  // and false here.
  const std::vector<InputFormat> formats = {{"first", {".aaa", ".bbb"}, nullptr, false},
                                            {"second", {".ccc"}, nullptr, false}};
  ASSERT_NE(FindInputFormat(formats, "x/y.BBB"), nullptr);
  EXPECT_STREQ(FindInputFormat(formats, "x/y.BBB")->name, "first");
  EXPECT_STREQ(FindInputFormat(formats, "z.ccc")->name, "second");
  EXPECT_EQ(FindInputFormat(formats, "z.ddd"), nullptr);
  // Without a dot "aaa" is a bare file name, not an extension.
  EXPECT_EQ(FindInputFormat(formats, "aaa"), nullptr);
  // The extensions of both formats run together in list order, with "and" before the last one.
  EXPECT_EQ(KnownExtensions(formats), ".aaa, .bbb and .ccc");
}

}  // namespace
}  // namespace tarvo::hostkit
