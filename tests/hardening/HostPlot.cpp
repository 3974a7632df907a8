/*
 * Plays the host's side of a plot against the loaded driver module. The constructor has the module
 * create a driver, Install() lets that driver fill the plot context, and the drawing methods fetch
 * their functions through Entry and pass them that same context. Install() therefore comes before
 * Start(), drawing and End(), and the destructor undoes everything in reverse. A function that is
 * not available gives 0 or draws nothing, so a failed installation shows up as a refusal and not a
 * crash. DecodeFile reads the finished drawing back for comparison.
 */
#include "tests/hardening/HostPlot.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "host/LittleEndian.h"
#include "host/PlotContext.h"
#include "jww/Reader.h"

namespace tarvo::hardening {
namespace {

// The host's records on the stack: drawing allocates nothing on the host's side.
template <size_t N>
struct Record {
  // Starts as zeros, so every field that the helpers below do not store is 0.
  unsigned char bytes[N] = {};
  const unsigned char* data() const { return bytes; }
};

Record<kPenBytes> Pen(uint32_t colour, uint32_t width) {
  Record<kPenBytes> pen;
  StoreLE<uint32_t>(pen.bytes + kPenWidthOffset, width);
  StoreLE<uint32_t>(pen.bytes + kPenColourOffset, colour);
  return pen;
}

Record<kBrushBytes> Brush(uint32_t colour) {
  Record<kBrushBytes> brush;
  StoreLE<uint32_t>(brush.bytes + kBrushColourOffset, colour);
  return brush;
}

Record<kLogFontBytes> Font(int32_t height, int32_t orientation, const char* face) {
  Record<kLogFontBytes> font;
  StoreLE<int32_t>(font.bytes + kLogFontHeightOffset, height);
  // Escapement and orientation get the same angle, in tenths of a degree, so the characters turn
  // together with their baseline.
  StoreLE<int32_t>(font.bytes + kLogFontEscapementOffset, orientation);
  StoreLE<int32_t>(font.bytes + kLogFontOrientationOffset, orientation);
  // Copies no terminator: the zeros already in the record end the name, so the face has to be
  // shorter than its field.
  std::memcpy(font.bytes + kLogFontFaceNameOffset, face, std::strlen(face));
  return font;
}

}  // namespace

HostPlot::HostPlot() {
  ItDriverFunction entry = testing::LoadedModuleEntry();
  if (entry == nullptr) return;
  // The same parameter takes a ReleaseRecord at destruction, so it carries no type; the cast makes
  // sure the module gets the address of the HostRegistrar part. driver_ is set only if the module
  // answers 1.
  if (entry(kActionCreate, static_cast<HostRegistrar*>(&registrar_)) == 1) {
    driver_ = registrar_.accepted;
  }
}

HostPlot::~HostPlot() {
  if (driver_ == nullptr) return;
  // Removing the callbacks calls into the driver, so it has to happen before the driver is
  // destroyed.
  Remove();
  ReleaseRecord record{&registrar_, driver_};
  testing::LoadedModuleEntry()(kActionDestroy, &record);
}

bool HostPlot::Install() {
  // Ends an earlier installation while its context is still intact, because the next line
  // overwrites it.
  Remove();
  context_ = PlotContext{};
  context_.driver = driver_;
  driver_->InstallCallbacks(&context_);
  // Set even when the installation turns out incomplete, so that Remove() still gives the driver
  // the chance to release what it had set up.
  installed_ = true;
  return context_.callbackTable != nullptr && context_.job != nullptr;
}

void HostPlot::Remove() {
  // Makes a second call do nothing, as when the destructor runs after an explicit Remove().
  if (!installed_) return;
  driver_->RemoveCallbacks(&context_);
  installed_ = false;
}

int32_t HostPlot::Start(const std::string& outputPath) {
  auto start = Entry<entry::kStartDocument>();
  if (start == nullptr) return 0;
  DocumentInfo info{};
  info.size = sizeof info;
  info.documentName = "fault test";
  info.outputName = outputPath.c_str();
  return start(&context_, &info, 0);
}

int32_t HostPlot::End() {
  auto end = Entry<entry::kEndDocument>();
  return end != nullptr ? end(&context_) : 0;
}

int32_t HostPlot::Caps(int32_t index) {
  auto caps = Entry<entry::kDeviceCaps>();
  return caps != nullptr ? caps(&context_, index) : 0;
}

int32_t HostPlot::Polygon(const std::vector<DevicePoint>& points) {
  auto polygon = Entry<entry::kPolygon>();
  return polygon != nullptr ? polygon(&context_, points.data(), static_cast<int32_t>(points.size()))
                            : 0;
}

int32_t HostPlot::Polyline(const std::vector<DevicePoint>& points) {
  auto polyline = Entry<entry::kPolyline>();
  return polyline != nullptr
             ? polyline(&context_, points.data(), static_cast<int32_t>(points.size()))
             : 0;
}

void HostPlot::FilledPath(const std::vector<DevicePoint>& points, int32_t fillMode) {
  auto begin = Entry<entry::kBeginPath>();
  auto polygon = Entry<entry::kPolygon>();
  auto end = Entry<entry::kEndPath>();
  auto mode = Entry<entry::kFillMode>();
  auto fill = Entry<entry::kFillPath>();
  // All five functions are checked before the first call, so a missing one cannot leave a path
  // begun but never ended.
  if (!begin || !polygon || !end || !mode || !fill) return;
  begin(&context_);
  polygon(&context_, points.data(), static_cast<int32_t>(points.size()));
  end(&context_);
  mode(&context_, fillMode);
  fill(&context_);
}

void HostPlot::DrawEverything() {
  PlotContext* c = &context_;
  auto polyline = Entry<entry::kPolyline>();
  auto polygon = Entry<entry::kPolygon>();
  auto curve = Entry<entry::kCurve>();
  auto pen = Entry<entry::kSelectPen>();
  auto brush = Entry<entry::kSelectBrush>();
  auto bracket = Entry<entry::kSelectionBracket>();
  auto begin = Entry<entry::kBeginPath>();
  auto end = Entry<entry::kEndPath>();
  auto fill = Entry<entry::kFillPath>();
  auto fillAlt = Entry<entry::kFillPathAlt>();
  auto mode = Entry<entry::kFillMode>();
  auto text = Entry<entry::kText>();
  // All or nothing: if one function is missing, nothing is drawn.
  if (!polyline || !polygon || !curve || !pen || !brush || !bracket || !begin || !end || !fill ||
      !fillAlt || !mode || !text) {
    return;
  }
  Caps(111);
  // Colours hold red in the lowest byte, so 0x0000FF is red and 0xFF0000 is blue. The records live
  // until the function returns, so their addresses stay valid during the later calls.
  const auto red = Pen(0x0000FF, 30);
  const auto blue = Brush(0xFF0000);
  pen(c, red.data());
  brush(c, blue.data());
  // The fifth point repeats the first, which closes the square.
  const DevicePoint line[] = {{0, 0}, {5000, 0}, {5000, 5000}, {0, 5000}, {0, 0}};
  polyline(c, line, 5);
  const DevicePoint bezier[] = {{100, 100}, {900, 2000}, {1800, 2000}, {2500, 100}};
  curve(c, bezier, 4);
  const DevicePoint triangle[] = {{0, 0}, {1000, 0}, {500, 800}};
  polygon(c, triangle, 3);
  const DevicePoint quad[] = {{2000, 0}, {3000, 0}, {3000, 1000}, {2000, 1000}};
  polygon(c, quad, 4);
  const DevicePoint octagon[] = {{6000, 0},    {8000, 0},    {10000, 2000}, {10000, 4000},
                                 {8000, 6000}, {6000, 6000}, {4000, 4000},  {4000, 2000}};
  polygon(c, octagon, 8);
  DevicePoint star[12];
  // dx and dy are cosine and sine in steps of 30 degrees, times 1000. Even corners use radius 3000
  // and odd ones 1200, which makes the outline concave: corner 0 is (18000, 15000) and corner 1 is
  // (16039, 15600).
  for (int i = 0; i < 12; ++i) {
    const int r = i % 2 == 0 ? 3000 : 1200;
    static const int dx[] = {1000, 866, 500, 0, -500, -866, -1000, -866, -500, 0, 500, 866};
    static const int dy[] = {0, 500, 866, 1000, 866, 500, 0, -500, -866, -1000, -866, -500};
    star[i] = {15000 + r * dx[i] / 1000, 15000 + r * dy[i] / 1000};
  }
  polygon(c, star, 12);

  bracket(c, 1);
  const auto green = Pen(0x00FF00, 10);
  const auto grey = Brush(0x808080);
  pen(c, green.data());
  brush(c, grey.data());
  bracket(c, 0);

  // A square with a square hole, and a polyline figure, filled both ways.
  begin(c);
  const DevicePoint outer[] = {{20000, 0}, {30000, 0}, {30000, 10000}, {20000, 10000}};
  // Runs in the same direction as the outer square, so an even-odd rule leaves the hole open while
  // a nonzero winding rule fills it.
  const DevicePoint inner[] = {{22000, 2000}, {28000, 2000}, {28000, 8000}, {22000, 8000}};
  polygon(c, outer, 4);
  polygon(c, inner, 4);
  const DevicePoint open[] = {{20000, 12000}, {26000, 12000}, {23000, 16000}};
  polyline(c, open, 3);
  end(c);
  mode(c, 2);
  fill(c);
  // Only the mode changes between the two fills; no new path is begun.
  mode(c, 1);
  fillAlt(c);

  // A negative height asks for the character height without internal leading; the 900 below is a
  // quarter turn.
  const auto gothic = Font(-300, 0, "MS Gothic");
  const auto turned = Font(-500, 900, "Arial");
  static constexpr char16_t first[] = u"Plan \u5e73\u9762\u56f3 1:100";
  static constexpr char16_t second[] = u"North";
  // The length is in UTF-16 units without the terminator: 15 - 1 = 14 here.
  text(c, gothic.data(), 1000, 20000, first, static_cast<int32_t>(std::size(first) - 1));
  text(c, turned.data(), 8000, 20000, second, static_cast<int32_t>(std::size(second) - 1));
}

bool DecodeFile(const std::string& path, jww::JwwDocument& document, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "no file " + path;
    return false;
  }
  // The extra parentheses keep this from being parsed as a function declaration.
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  return jww::ReadJww(bytes.data(), bytes.size(), document, error);
}

}  // namespace tarvo::hardening
