/*
 * Lets a test act as the host: it builds an installation in a temporary folder and turns each
 * drawing call into a call through the callback table. PlotSession makes the driver, writes the
 * paper list where that driver looks for it, clears the context and installs the table. Its call
 * methods fetch their entry from the context at each call and pass the context's address along, so
 * installation must come first, and a document must be started before its job is inspected.
 * ScriptedUi can take the place of the user for dialogs and message boxes.
 */
#pragma once
// A driver with its callback table installed into a host context, in a fresh
// host folder with a known paper list; the drawing calls as a host makes
// them, through the table's typed entries.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "driver/Coordinates.h"
#include "driver/PlotDriver.h"
#include "driver/PlotJob.h"
#include "driver/entries/ModuleDriver.h"
#include "host/HostLibrary.h"
#include "host/HostRecords.h"
#include "host/PaperSize.h"
#include "host/PlotContext.h"
#include "jww/Document.h"
#include "platform/Ui.h"
#include "tests/hostlib/HostHome.h"
#include "tests/support/HostFolder.h"
#include "tests/support/Papers.h"
#include "tests/support/TempFolder.h"

namespace tarvo::testing {

/// A save dialog that answers from a script and records what it was asked.
class ScriptedUi final : public platform::UiSink {
 public:
  // The sink is one global setting, and the destructor resets it to null without restoring an
  // earlier one, so two of these must not overlap.
  ScriptedUi() { platform::SetUiSink(this); }
  ~ScriptedUi() override { platform::SetUiSink(nullptr); }

  // The message is kept for the test and answered with OK at once, so nothing waits for a user.
  int MessageBox(WindowHandle, const std::string& text, const std::string&) override {
    messages.push_back(text);
    return platform::kMessageBoxOk;
  }
  bool SaveFileName(const platform::SaveFileRequest& request, std::string& path) override {
    // Recorded before the answer is looked at, so a cancelled dialog leaves its request behind
    // too.
    requests.push_back(request);
    if (!answer) return false;
    path = *answer;
    return true;
  }

  std::optional<std::string> answer;  // none: the user cancels
  std::vector<platform::SaveFileRequest> requests;
  std::vector<std::string> messages;
};

// Binary mode keeps line ends as they are on disk. A file that cannot be opened reads as an empty
// string, so a missing file and an empty one look the same.
inline std::string ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// One installation: host folder, driver, context, table.
class PlotSession {
 public:
  /// Paper list without code 9, so the default A4 settings stay as they are.
  static std::vector<PaperSize> PapersWithoutA4() {
    return {Paper(8, "A3", 2970, 4200, 100, 100, 100, 100),
            Paper(12, "B4", 2570, 3640, 50, 50, 50, 50)};
  }

  explicit PlotSession(const std::vector<PaperSize>& papers = PapersWithoutA4(),
                       bool install = true) {
    // The host folder member is already constructed when this body runs, so the driver finds its
    // folder; the paper list follows because its path comes from the driver.
    driver = new ModuleDriver;
    WritePapers(papers);
    // Zero bytes leave the table and job pointers null until the driver fills them in.
    std::memset(&context, 0, sizeof context);
    context.driver = driver;
    // A test that passes false gets a context without a table and can call Install itself.
    if (install) Install();
  }
  ~PlotSession() {
    // The callbacks are removed while the driver still exists; the host folder goes last, with the
    // members.
    if (installed_) driver->RemoveCallbacks(&context);
    driver->Destroy(1);
  }
  // A copy would destroy the same driver twice, and its context would not be the one the driver
  // was installed into.
  PlotSession(const PlotSession&) = delete;
  PlotSession& operator=(const PlotSession&) = delete;

  int32_t Install() {
    // Set before the call, so the destructor removes the callbacks whatever the installation
    // answers.
    installed_ = true;
    return driver->InstallCallbacks(&context);
  }
  void WritePapers(const std::vector<PaperSize>& papers) {
    // A fatal assertion needs a function that returns void, and it leaves only this function, not
    // the test. Calling this again during a test replaces the list for later queries.
    ASSERT_NE(HT_WritePaperFile(driver->paperFilePath.c_str(), papers.data(),
                                static_cast<int>(papers.size())),
              0);
  }

  // These accessors follow the context's pointers unchecked: the table needs Install, and the job
  // must exist.
  const DrawingCallbackTable& table() const { return *context.callbackTable; }
  PlotJob& job() { return *context.job; }
  jww::JwwDocument& document() { return *context.job->document; }
  std::string Path(const std::string& name) const { return home_ / name; }
  const std::filesystem::path& folder() const { return home_.path(); }

  // The host's calls, each through its entry of the table.
  int32_t Caps(int32_t index) { return GetEntry<entry::kDeviceCaps>(table())(&context, index); }
  int32_t Start(const char* documentName, const char* outputName) {
    // The record begins with its own size. It lives on the stack, so it is valid only during the
    // call.
    DocumentInfo info = {static_cast<int32_t>(sizeof(DocumentInfo)), documentName, outputName,
                         nullptr, 0};
    return GetEntry<entry::kStartDocument>(table())(&context, &info, 0);
  }
  /// Starts a document written to a file of the temporary folder.
  int32_t StartInFolder(const std::string& name) {
    // Held in a variable so that the pointer passed on stays valid until Start returns.
    const std::string path = Path(name);
    return Start("drawing", path.c_str());
  }
  int32_t End() { return GetEntry<entry::kEndDocument>(table())(&context); }
  int32_t Parent(WindowHandle window) {
    return GetEntry<entry::kParentWindow>(table())(&context, window);
  }
  int32_t Polyline(const std::vector<DevicePoint>& points) {
    // The count is in points, not coordinates; an empty vector passes 0, and its data pointer may
    // then be null.
    return GetEntry<entry::kPolyline>(table())(&context, points.data(),
                                               static_cast<int32_t>(points.size()));
  }
  int32_t Polygon(const std::vector<DevicePoint>& points) {
    return GetEntry<entry::kPolygon>(table())(&context, points.data(),
                                              static_cast<int32_t>(points.size()));
  }
  int32_t Curve(const std::vector<DevicePoint>& points) {
    return GetEntry<entry::kCurve>(table())(&context, points.data(),
                                            static_cast<int32_t>(points.size()));
  }
  int32_t BeginPath() { return GetEntry<entry::kBeginPath>(table())(&context); }
  int32_t EndPath() { return GetEntry<entry::kEndPath>(table())(&context); }
  int32_t FillPath() { return GetEntry<entry::kFillPath>(table())(&context); }
  int32_t FillMode(int32_t mode) { return GetEntry<entry::kFillMode>(table())(&context, mode); }
  int32_t Bracket(int32_t open) {
    return GetEntry<entry::kSelectionBracket>(table())(&context, open);
  }
  int32_t Pen(uint32_t colour, uint32_t width) {
    // The description is a local, so the entry receives bytes that last only for this call.
    const PenDescription pen = PenDescription::Make(colour, width);
    return GetEntry<entry::kSelectPen>(table())(&context, pen.bytes);
  }
  int32_t Brush(uint32_t colour) {
    const BrushDescription brush = BrushDescription::Make(colour);
    return GetEntry<entry::kSelectBrush>(table())(&context, brush.bytes);
  }
  int32_t Text(int32_t x, int32_t y, int32_t height, int32_t width, int32_t orientation,
               const std::string& face, const std::u16string& text) {
    // The length counts UTF-16 units, so a character outside the basic plane counts as two. The
    // overload below takes pointer and count apart, which lets a test pass a null text or a count
    // of its own choice.
    return Text(x, y, height, width, orientation, face, text.data(),
                static_cast<int32_t>(text.size()));
  }
  int32_t Text(int32_t x, int32_t y, int32_t height, int32_t width, int32_t orientation,
               const std::string& face, const char16_t* text, int32_t count) {
    // Make takes height and width first and the orientation fourth; the third argument is fixed at
    // 0 here.
    const FontDescription font = FontDescription::Make(height, width, 0, orientation, face);
    return GetEntry<entry::kText>(table())(&context, font.bytes, x, y, text, count);
  }

  PlotDriver* driver = nullptr;
  // Its address is given to the driver at installation and to each entry, so it has to stay in
  // place for the whole session.
  PlotContext context;

 private:
  TemporaryHome home_;
  bool installed_ = false;
};

/// COLORREF from red, green, blue.
constexpr uint32_t Rgb(uint32_t red, uint32_t green, uint32_t blue) {
  // Red is the lowest byte: Rgb(0x12, 0x34, 0x56) is 0x563412. Parts above 255 are not masked and
  // would run into the next colour.
  return red | (green << 8) | (blue << 16);
}

}  // namespace tarvo::testing
