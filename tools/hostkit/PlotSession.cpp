/*
 * Passes each drawing call to the matching entry of the callback table that the driver installs in
 * this session's context, and keeps a record per document. StartDocument adds a record and marks
 * it pending, failed drawing calls flag it, and EndDocument completes it. Call does the table
 * lookup, while Draw adds the failure check on top. The driver works with the address of the
 * context, so the session has to stay in place from its constructor to its destructor.
 */
#include "tools/hostkit/PlotSession.h"

#include <cctype>
#include <type_traits>

#include "platform/Ui.h"
#include "tools/hostkit/DriverErrors.h"
#include "tools/hostkit/SettingsBlock.h"

namespace tarvo::hostkit {
namespace {

// Forwards to the sink in place and remembers the path the user confirmed,
// so that the host knows where a "FILE:" document went.
class NotingSink final : public platform::UiSink {
 public:
  explicit NotingSink(platform::UiSink& next) : next_(next) {}
  int MessageBox(WindowHandle owner, const std::string& text, const std::string& caption) override {
    return next_.MessageBox(owner, text, caption);
  }
  // The path is noted only when the user confirms; after a cancelled dialog, chosen stays empty.
  bool SaveFileName(const platform::SaveFileRequest& request, std::string& path) override {
    bool confirmed = next_.SaveFileName(request, path);
    if (confirmed) chosen = path;
    return confirmed;
  }
  std::string chosen;

 private:
  platform::UiSink& next_;
};

bool IsFilePort(const std::string& name) {
  static const char kPort[] = "FILE:";
  // sizeof counts the closing zero, hence the minus one: a name must have exactly five characters.
  // "file:" matches in either case, "FILE:a" does not.
  if (name.size() != sizeof kPort - 1) return false;
  for (size_t i = 0; i < name.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(name[i])) != kPort[i]) return false;
  return true;
}

}  // namespace

PlotSession::PlotSession(DriverSession& session, std::string outputName)
    : session_(session), outputName_(std::move(outputName)) {
  context_.driver = &session_.driver();
  // The context borrows the characters of outputName_, so that member must not change while the
  // callbacks are installed. Both fields are set before InstallCallbacks so that the driver finds
  // them filled in.
  context_.outputName = outputName_.c_str();
  session_.driver().InstallCallbacks(&context_);
}

PlotSession::~PlotSession() {
  // A document still open here was not finished by its host (a failure, an
  // exception): removing the callbacks destroys the job, which drops the
  // document and leaves any old drawing in place.
  session_.driver().RemoveCallbacks(&context_);
}

template <int N, typename... Args>
int32_t PlotSession::Call(Args... args) {
  // A missing table or entry answers 0, the same as a failed call. An entry that returns nothing
  // counts as 1, since Draw would otherwise take it for a failure.
  if (context_.callbackTable == nullptr) return 0;
  EntryFunction<N> function = GetEntry<N>(*context_.callbackTable);
  if (function == nullptr) return 0;
  if constexpr (std::is_void_v<decltype(function(&context_, args...))>) {
    function(&context_, args...);
    return 1;
  } else {
    return function(&context_, args...);
  }
}

int32_t PlotSession::ApplySettings(const SettingsChange& change, std::string& error) {
  SettingsBytes block = session_.ReadSettings();
  if (block.empty()) {
    error = "the driver did not hand out its settings";
    return 0;
  }
  // A rejected change returns here, before LoadSettings, so the driver is not handed the block.
  if (!ApplyChange(block, change, session_.Papers(), error)) return 0;
  if (session_.LoadSettings(block)) return 1;
  error = "the driver refused the settings block";
  return 0;
}

int32_t PlotSession::ParentWindow(WindowHandle window) {
  return Call<entry::kParentWindow>(window);
}

int32_t PlotSession::DeviceCaps(int32_t index) { return Call<entry::kDeviceCaps>(index); }

int32_t PlotSession::StartDocument(const std::string& documentName, const std::string& outputName) {
  // A new document of ours: the driver never clears the flag itself.
  context_.documentOpen = 0;
  DocumentInfo info = {};
  info.size = sizeof info;
  info.documentName = documentName.c_str();
  info.outputName = outputName.empty() ? nullptr : outputName.c_str();

  // The noting sink lives on this stack frame and wraps the sink in place, so it is installed for
  // this one call and the former sink is put back before returning.
  NotingSink noting(platform::CurrentUiSink());
  platform::UiSink* previous = &platform::CurrentUiSink();
  platform::SetUiSink(&noting);
  // Cleared first, so that an error left by earlier work is not recorded as the reason. It is read
  // again straight after the call, before other platform calls can change it.
  platform::SetLastError(0);
  int32_t result = Call<entry::kStartDocument>(static_cast<const DocumentInfo*>(&info), 0);
  const platform::SystemError error = result == 0 ? platform::LastError() : 0;
  platform::SetUiSink(previous);

  DocumentRecord record;
  record.started = result != 0;
  record.error = error;
  // The path has three sources: an empty name means the context's output name, "FILE:" means what
  // the user confirmed (empty if nothing was), and anything else is taken as given.
  if (outputName.empty())
    record.path = outputName_;
  else if (IsFilePort(outputName))
    record.path = noting.chosen;
  else
    record.path = outputName;
  // The driver puts the drawing in place only at the end, so what is there now was there before.
  record.existed = !record.path.empty() && platform::KindOfPath(record.path) != platform::PathKind::kMissing;
  // A failed start is recorded too and also becomes pending, so an EndDocument that follows
  // completes this record and not an older one.
  documents_.push_back(record);
  pending_ = true;
  return result;
}

int32_t PlotSession::EndDocument() {
  platform::SetLastError(0);
  int32_t result = Call<entry::kEndDocument>();
  const platform::SystemError error = result == 0 ? platform::LastError() : 0;
  // Without a pending start, a repeated EndDocument still reaches the driver but leaves the
  // finished record alone.
  if (pending_ && !documents_.empty()) {
    DocumentRecord& document = documents_.back();
    document.ended = true;
    // A nonzero answer here is not enough: a document whose start failed is never marked written.
    // An error noted at the start is kept unless the end fails as well.
    document.written = result != 0 && document.started;
    if (result == 0) document.error = error;
  }
  pending_ = false;
  return result;
}

// The drawing entries answer 0 only once the document has failed: the player
// stops there and names the call (CheckDrawingCall throws).
template <int N, typename... Args>
int32_t PlotSession::Draw(Args... args) {
  platform::SetLastError(0);
  const int32_t result = Call<N>(args...);
  // The flag must be set before CheckDrawingCall, which throws on failure and would skip it.
  if (result == 0 && pending_ && !documents_.empty()) documents_.back().callFailed = true;
  return CheckDrawingCall(result);
}

int32_t PlotSession::FillMode(int32_t mode) { return Draw<entry::kFillMode>(mode); }

int32_t PlotSession::SelectionBracket(int32_t open) { return Draw<entry::kSelectionBracket>(open); }

int32_t PlotSession::SelectPen(const PenDescription& pen) {
  return Draw<entry::kSelectPen>(static_cast<const void*>(pen.bytes));
}

int32_t PlotSession::SelectBrush(const BrushDescription& brush) {
  return Draw<entry::kSelectBrush>(static_cast<const void*>(brush.bytes));
}

int32_t PlotSession::Polyline(const DevicePoint* points, int32_t count) {
  return Draw<entry::kPolyline>(points, count);
}

int32_t PlotSession::Polygon(const DevicePoint* points, int32_t count) {
  return Draw<entry::kPolygon>(points, count);
}

int32_t PlotSession::Curve(const DevicePoint* points, int32_t count) {
  return Draw<entry::kCurve>(points, count);
}

int32_t PlotSession::BeginPath() { return Draw<entry::kBeginPath>(); }
int32_t PlotSession::EndPath() { return Draw<entry::kEndPath>(); }
int32_t PlotSession::FillPath() { return Draw<entry::kFillPath>(); }

int32_t PlotSession::Text(const FontDescription& font, int32_t x, int32_t y,
                          const std::u16string& text) {
  // The length counts UTF-16 units, so a character stored as a surrogate pair counts as two.
  return Draw<entry::kText>(static_cast<const void*>(font.bytes), x, y, text.data(),
                            static_cast<int32_t>(text.size()));
}

PageInfo PlotSession::QueryPage() {
  // Asked afresh each time, so the answer can differ after ApplySettings. With no callback table
  // installed, all fields are 0.
  PageInfo page;
  page.physicalWidth = DeviceCaps(110);
  page.physicalHeight = DeviceCaps(111);
  page.printableWidth = DeviceCaps(8);
  page.printableHeight = DeviceCaps(10);
  page.offsetX = DeviceCaps(112);
  page.offsetY = DeviceCaps(113);
  page.resolution = DeviceCaps(88);
  return page;
}

}  // namespace tarvo::hostkit
