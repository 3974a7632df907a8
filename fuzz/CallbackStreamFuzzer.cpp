// The drawing-callback table under an arbitrary host: the input is decoded
// into a sequence of table entries with arbitrary arguments (counts,
// coordinates, pen and brush bytes, fonts, texts, capability indexes, fill
// modes, brackets, documents started and ended in any order) and played
// against a real driver and the host library, with a small limit on the
// entities of a document. Checked: the drawing entries answer 1 whatever they
// get, until the document has failed (the limit passed): then 0; a document
// never holds more than its limit; a started document has put nothing at its
// target yet; every document that ends with an open file leaves a drawing
// that decodes and holds exactly the records the driver had collected, with
// finite coordinates, and a failed one leaves nothing; no temporary file
// stays; the solids of each polygon and path fill cover exactly the region
// of its rings by the rule it was filled with; the table is empty after
// RemoveCallbacks.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "conversion/PathFill.h"
#include "conversion/PolygonOutput.h"
#include "driver/PlotDriver.h"
#include "driver/PlotJob.h"
#include "driver/entries/ModuleDriver.h"
#include "fuzz/FuzzSupport.h"
#include "host/DocumentLimits.h"
#include "host/PlotContext.h"
#include "jww/Reader.h"
#include "platform/Ui.h"
#include "tests/conversion/RegionArea.h"

namespace {

using namespace tarvo;

constexpr uint64_t kEntityLimit = 3000;

/// A drawing entry's answer: 0 exactly when the job's document has failed.
void CheckDrawn(const PlotContext& context, int32_t answer) {
  const bool failed = context.job != nullptr && context.job->recordsLost;
  TARVO_FUZZ_CHECK(answer == (failed ? 0 : 1));
  if (context.job != nullptr) TARVO_FUZZ_CHECK(context.job->entityCount <= kEntityLimit);
}

bool DocumentFailed(const PlotContext& context) {
  return context.job != nullptr && context.job->recordsLost;
}

/// The save dialog answers with a file of the scratch folder, or is cancelled.
class ScriptedUi final : public platform::UiSink {
 public:
  int MessageBox(WindowHandle, const std::string&, const std::string&) override {
    return platform::kMessageBoxOk;
  }
  bool SaveFileName(const platform::SaveFileRequest&, std::string& path) override {
    if (cancel) return false;
    path = chosen;
    return true;
  }
  bool cancel = false;
  std::string chosen;
};

struct Setup {
  Setup() {
    folder = fuzz::ScratchFolder() + "/callbacks";
    std::filesystem::create_directories(folder);
    setenv("TARVO_HOME", (folder + "/home").c_str(), 1);
    // Small enough that fills of crossing rings pass it now and then.
    setenv(kMaxEntitiesVariable, std::to_string(kEntityLimit).c_str(), 1);
    // The triangulator's progress lines and any diagnostic files stay out of
    // the way: standard output goes nowhere, files land in the scratch folder.
    if (std::freopen("/dev/null", "w", stdout) == nullptr) std::abort();
    if (chdir(folder.c_str()) != 0) std::abort();
    output = folder + "/out.jww";
    ui.chosen = folder + "/chosen.jww";
    platform::SetUiSink(&ui);
  }
  std::string folder;
  std::string output;
  ScriptedUi ui;
};

bool Finite(const jww::EntitySet& set) {
  auto ok = [](std::initializer_list<double> values) {
    for (double v : values)
      if (!std::isfinite(v)) return false;
    return true;
  };
  for (const auto& r : set.lines)
    if (!ok({r.startX, r.startY, r.endX, r.endY})) return false;
  for (const auto& r : set.solids)
    if (!ok({r.p1X, r.p1Y, r.p2X, r.p2Y, r.p3X, r.p3Y, r.p4X, r.p4Y})) return false;
  for (const auto& r : set.texts)
    if (!ok({r.startX, r.startY, r.endX, r.endY, r.width, r.height, r.spacing, r.angle}))
      return false;
  return true;
}

// Coverage: the solids that one polygon or path fill added cover exactly the
// region of its rings by the rule it was filled with (crossing rings
// included), checked where the independent area is cheap and exact: small
// integer corners, a few hundred edges.
void AddRing(std::vector<testing::DeviceRing>& rings, const DevicePoint* points, int32_t count) {
  rings.emplace_back(points, points + count);
}

bool Checkable(const std::vector<testing::DeviceRing>& rings) {
  size_t edges = 0;
  for (const auto& ring : rings) {
    edges += ring.size();
    for (const DevicePoint& p : ring)
      if (std::abs(int64_t(p.x)) > (1 << 20) || std::abs(int64_t(p.y)) > (1 << 20)) return false;
  }
  return edges > 0 && edges <= 400;
}

void CheckCoverage(const PlotDriver& driver, const PlotJob& job,
                   const std::vector<testing::DeviceRing>& rings, bool nonzero,
                   size_t solidsBefore) {
  if (job.document == nullptr || !Checkable(rings)) return;
  const double resolution = driver.settings.resolution > 0 ? driver.settings.resolution : 2540;
  const double mm = 25.4 / resolution;
  const double expected = testing::RegionArea(rings, nonzero) * mm * mm;
  double covered = 0, extent = 0;
  const auto& solids = job.document->entities.solids;
  for (size_t i = solidsBefore; i < solids.size(); ++i) {
    const jww::CDataSolid& q = solids[i];
    for (double v : {q.p1X, q.p1Y, q.p2X, q.p2Y, q.p3X, q.p3Y, q.p4X, q.p4Y})
      extent = std::max(extent, std::fabs(v));
    covered += std::fabs((q.p1X * q.p2Y - q.p2X * q.p1Y) + (q.p2X * q.p3Y - q.p3X * q.p2Y) +
                         (q.p3X * q.p4Y - q.p4X * q.p3Y) + (q.p4X * q.p1Y - q.p1X * q.p4Y)) /
               2;
  }
  char message[120];
  std::snprintf(message, sizeof message, "solids cover %.17g mm2 of %.17g (%s rule)", covered,
                expected, nonzero ? "nonzero" : "even-odd");
  // Beside the relative bound, the rounding of each corner (an ulp of the
  // coordinates over the solid's height): coinciding edges traced from
  // opposite ends leave slivers of that width where the region has none.
  const double slack = 1e-15 * extent * extent * static_cast<double>(solids.size() - solidsBefore);
  TARVO_FUZZ_CHECK_MSG(std::fabs(covered - expected) <= 1e-9 * expected + slack + 1e-18, message);
}

size_t SolidCount(const PlotJob* job) {
  return job != nullptr && job->document != nullptr ? job->document->entities.solids.size() : 0;
}

std::vector<DevicePoint> TakePoints(fuzz::FuzzInput& in, int32_t count) {
  std::vector<DevicePoint> points(static_cast<size_t>(count > 0 ? count : 0) + 1);
  const uint8_t style = in.Take<uint8_t>() % 4;
  for (DevicePoint& p : points) {
    switch (style) {
      case 0:  // a page of ordinary size, often repeating points
        p.x = in.Take<uint8_t>() * 100;
        p.y = in.Take<uint8_t>() * 100;
        break;
      case 1:
        p.x = in.Take<int16_t>();
        p.y = in.Take<int16_t>();
        break;
      case 2:  // anything, extremes included
        p.x = in.Take<int32_t>();
        p.y = in.Take<int32_t>();
        break;
      default:  // collinear runs
        p.x = in.Take<uint8_t>() * 7;
        p.y = p.x * 3;
        break;
    }
  }
  return points;
}

int32_t TakeCount(fuzz::FuzzInput& in) {
  const uint8_t raw = in.Take<uint8_t>();
  if (raw >= 250) return -static_cast<int32_t>(raw - 249);  // negative counts
  return raw % 120;
}

struct Player {
  PlotContext context{};
  PlotDriver* driver = nullptr;
  const DrawingCallbackTable* table = nullptr;
  bool fileOpen = false;  // a document started and not yet ended
  std::string openPath;

  template <int N>
  EntryFunction<N> Entry() const {
    auto function = GetEntry<N>(*table);
    TARVO_FUZZ_CHECK_MSG(function != nullptr, "entry " + std::to_string(N) + " is missing");
    return function;
  }
};

void Start(Player& p, Setup& setup, fuzz::FuzzInput& in) {
  const uint8_t how = in.Take<uint8_t>();
  DocumentInfo info{};
  info.size = sizeof info;
  std::string documentName(in.Bytes(in.Below(12)));
  for (char& c : documentName)
    if (c == 0) c = '.';
  info.documentName = (how & 1) != 0 ? documentName.c_str() : nullptr;
  std::string outputName;
  std::string expectedPath = setup.output;
  switch ((how >> 1) % 4) {
    case 0:
      outputName = setup.output;
      break;
    case 1:
      outputName = "";
      break;  // the context's name
    case 2:
      outputName = (how & 0x10) != 0 ? "file:" : "FILE:";
      expectedPath = setup.ui.chosen;
      break;
    default:
      break;  // null: the context's name
  }
  info.outputName = (how >> 1) % 4 == 3 ? nullptr : outputName.c_str();
  setup.ui.cancel = (how & 0x20) != 0;
  const bool dialog = (how >> 1) % 4 == 2;
  const bool wasOpen = p.context.documentOpen != 0;
  std::error_code ignored;
  if (!wasOpen) std::filesystem::remove(expectedPath, ignored);
  const bool existed = std::filesystem::exists(expectedPath);

  const int32_t started = p.Entry<entry::kStartDocument>()(&p.context, &info, 0);
  if (dialog && setup.ui.cancel) {
    // Cancelled: nothing is opened or created.
    TARVO_FUZZ_CHECK(started == 0);
    TARVO_FUZZ_CHECK(std::filesystem::exists(expectedPath) == existed);
    return;
  }
  if (!wasOpen) {
    TARVO_FUZZ_CHECK(started == 1);
    TARVO_FUZZ_CHECK(p.context.documentOpen == 1);
    // The drawing appears whole at the end; until then only a temporary file.
    TARVO_FUZZ_CHECK(!std::filesystem::exists(expectedPath));
    p.fileOpen = true;
    p.openPath = expectedPath;
  } else {
    // documentOpen still set: nothing new is opened.
    TARVO_FUZZ_CHECK(started == (p.fileOpen ? 1 : 0));
  }
}

void End(Player& p) {
  jww::EntitySet collected;
  const bool hadDocument = p.context.job != nullptr && p.context.job->document != nullptr;
  if (hadDocument) collected = p.context.job->document->entities;
  // The file carries a solid's colour only with pen colour 10.
  for (jww::CDataSolid& solid : collected.solids) {
    if (solid.attributes.penColour != jww::kSolidOwnColour) solid.colour = 0;
  }
  const bool failed = DocumentFailed(p.context);
  const int32_t ended = p.Entry<entry::kEndDocument>()(&p.context);
  if (!p.fileOpen) {
    TARVO_FUZZ_CHECK(ended == 1);  // no file: nothing to fail
    return;
  }
  p.fileOpen = false;
  std::error_code ignored;
  for (const auto& item :
       std::filesystem::directory_iterator(std::filesystem::path(p.openPath).parent_path(), ignored))
    TARVO_FUZZ_CHECK_MSG(item.path().filename().string().find(".tarvo-") == std::string::npos,
                         "a temporary file stayed: " + item.path().string());
  if (failed) {
    // A failed document writes nothing; its target was free before the start.
    TARVO_FUZZ_CHECK(ended == 0);
    TARVO_FUZZ_CHECK(!std::filesystem::exists(p.openPath));
    return;
  }
  TARVO_FUZZ_CHECK_MSG(ended == 1, "end-document failed on " + p.openPath);
  const std::vector<uint8_t> bytes = fuzz::ReadWholeFile(p.openPath);
  jww::JwwDocument decoded;
  std::string error;
  TARVO_FUZZ_CHECK_MSG(jww::ReadJww(bytes.data(), bytes.size(), decoded, error), error);
  if (hadDocument) {
    TARVO_FUZZ_CHECK(decoded.entities == collected);
  } else {
    TARVO_FUZZ_CHECK(decoded.entities == jww::EntitySet());
  }
  TARVO_FUZZ_CHECK(Finite(decoded.entities));
}

void Step(Player& p, Setup& setup, fuzz::FuzzInput& in) {
  PlotContext* c = &p.context;
  switch (in.Take<uint8_t>() % 24) {
    case 0:
      Start(p, setup, in);
      break;
    case 1:
      End(p);
      break;
    case 2:
    case 3: {
      const int32_t count = TakeCount(in);
      std::vector<DevicePoint> points = TakePoints(in, count);
      CheckDrawn(*c, p.Entry<entry::kPolyline>()(c, points.data(), count));
      break;
    }
    case 4:
    case 5: {
      const int32_t count = TakeCount(in);
      std::vector<DevicePoint> points = TakePoints(in, count);
      const bool drawn = c->job != nullptr && !c->job->pathMode;
      const size_t before = SolidCount(c->job);
      CheckDrawn(*c, p.Entry<entry::kPolygon>()(c, points.data(), count));
      if (drawn && count >= 3 && !DocumentFailed(*c)) {
        // A direct solid takes a crossing quadrilateral as it is; a larger
        // crossing ring is filled by the host's rule, any other by even-odd.
        const bool crosses = conversion::RingCrossesItself(points.data(), count);
        if (count > 4 || !crosses) {
          std::vector<testing::DeviceRing> rings;
          AddRing(rings, points.data(), count);
          CheckCoverage(*p.driver, *c->job, rings,
                        count > 4 && crosses && conversion::HostFillsNonzero(*c->job), before);
        }
      }
      break;
    }
    case 6: {
      const int32_t count = TakeCount(in);
      std::vector<DevicePoint> points = TakePoints(in, count);
      CheckDrawn(*c, p.Entry<entry::kCurve>()(c, points.data(), count));
      break;
    }
    case 7:
      CheckDrawn(*c, p.Entry<entry::kBeginPath>()(c));
      break;
    case 8:
      CheckDrawn(*c, p.Entry<entry::kEndPath>()(c));
      break;
    case 9:
    case 10: {
      // The figures as recorded; those of fewer than three points take no part.
      std::vector<testing::DeviceRing> rings;
      const PlotJob* job = c->job;
      const bool nonzero = job != nullptr && conversion::HostFillsNonzero(*job);
      if (job != nullptr) {
        for (const PathFigure* figure : job->path.figures) {
          if (figure->count >= 3) AddRing(rings, figure->points, figure->count);
        }
      }
      const size_t before = SolidCount(job);
      auto fill = (in.Take<uint8_t>() & 1) != 0 ? p.Entry<entry::kFillPath>()
                                                : p.Entry<entry::kFillPathAlt>();
      CheckDrawn(*c, fill(c));
      if (c->job != nullptr && !DocumentFailed(*c)) {
        CheckCoverage(*p.driver, *c->job, rings, nonzero, before);
      }
      break;
    }
    case 11: {
      const int32_t mode = (in.Take<uint8_t>() & 1) != 0 ? in.Take<int32_t>() : 1 + in.Below(2);
      CheckDrawn(*c, p.Entry<entry::kFillMode>()(c, mode));
      break;
    }
    case 12: {
      unsigned char pen[kPenBytes] = {};
      std::string_view bytes = in.Bytes(kPenBytes);
      std::memcpy(pen, bytes.data(), bytes.size());
      CheckDrawn(*c, p.Entry<entry::kSelectPen>()(c, pen));
      break;
    }
    case 13: {
      unsigned char brush[kBrushBytes] = {};
      std::string_view bytes = in.Bytes(kBrushBytes);
      std::memcpy(brush, bytes.data(), bytes.size());
      CheckDrawn(*c, p.Entry<entry::kSelectBrush>()(c, brush));
      break;
    }
    case 14: {
      const int32_t open = (in.Take<uint8_t>() & 1) != 0 ? in.Take<int32_t>() : in.Below(2);
      CheckDrawn(*c, p.Entry<entry::kSelectionBracket>()(c, open));
      break;
    }
    case 15:
    case 16: {
      unsigned char font[kLogFontBytes] = {};
      std::string_view bytes = in.Bytes(kLogFontBytes);
      std::memcpy(font, bytes.data(), bytes.size());
      const int32_t x = in.Take<int32_t>();
      const int32_t y = in.Take<int32_t>();
      const uint8_t raw = in.Take<uint8_t>();
      const int32_t count = raw >= 250 ? -1 : raw % 40;
      std::u16string text(static_cast<size_t>(count > 0 ? count : 0), u'\0');
      for (char16_t& unit : text) {
        const uint8_t kind = in.Take<uint8_t>();
        unit = kind < 128 ? static_cast<char16_t>(u'A' + kind % 26)
                          : static_cast<char16_t>(in.Take<uint16_t>());
      }
      CheckDrawn(*c, p.Entry<entry::kText>()(c, font, x, y, text.data(), count));
      break;
    }
    case 17: {
      const int32_t index = (in.Take<uint8_t>() & 1) != 0 ? in.Take<int32_t>() : in.Below(180);
      p.Entry<entry::kDeviceCaps>()(c, index);
      break;
    }
    case 18: {
      WindowHandle window =
          reinterpret_cast<WindowHandle>(static_cast<uintptr_t>(in.Take<uint16_t>()));
      TARVO_FUZZ_CHECK(p.Entry<entry::kParentWindow>()(c, window) == 1);
      break;
    }
    case 19:
      TARVO_FUZZ_CHECK(p.Entry<entry::kAcknowledge21>()(c) == 1);
      TARVO_FUZZ_CHECK(p.Entry<entry::kAcknowledge22>()(c) == 1);
      TARVO_FUZZ_CHECK(p.Entry<entry::kAcknowledge40>()(c) == 1);
      TARVO_FUZZ_CHECK(p.Entry<entry::kAcknowledge48>()(c) == 1);
      break;
    case 20: {
      PlotContext* where = c;
      const int32_t state = p.Entry<entry::kOutputState>()(&where);
      TARVO_FUZZ_CHECK(state == (c->documentOpen != 0 && p.fileOpen ? 1 : 0));
      break;
    }
    case 21:
      // The host clears the flag between documents, as the driver never does.
      c->documentOpen = 0;
      if (p.fileOpen) {
        // The open file is given up unwritten: the next start opens anew.
        p.fileOpen = false;
      }
      break;
    case 22:
      // A new job on the same installation.
      p.Entry<entry::kDestroyJob>()(c);
      TARVO_FUZZ_CHECK(c->job == nullptr);
      TARVO_FUZZ_CHECK(p.Entry<entry::kCreateJob>()(c) == 1);
      TARVO_FUZZ_CHECK(c->job != nullptr);
      p.fileOpen = false;
      break;
    default: {
      // The host changes the resolution between calls.
      static const int32_t resolutions[] = {254, 2540, 25400, 0, -7, 1, 1 << 30};
      p.driver->settings.resolution = resolutions[in.Below(7)];
      break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Setup setup;
  fuzz::FuzzInput in(data, size);
  Player p;
  p.driver = new ModuleDriver;
  p.context.driver = p.driver;
  p.context.outputName = setup.output.c_str();
  TARVO_FUZZ_CHECK(p.driver->InstallCallbacks(&p.context) == 1);
  p.table = p.context.callbackTable;
  TARVO_FUZZ_CHECK(p.table == &p.driver->callbacks && p.context.job != nullptr);

  for (int step = 0; step < 200 && !in.Empty(); ++step) Step(p, setup, in);
  // A host that forgets to end still has its drawing written once it does.
  if (p.context.documentOpen != 0) End(p);

  TARVO_FUZZ_CHECK(p.driver->RemoveCallbacks(&p.context) == 1);
  TARVO_FUZZ_CHECK(p.context.job == nullptr);
  for (CallbackSlot slot : p.driver->callbacks.entry) TARVO_FUZZ_CHECK(slot == nullptr);
  p.driver->Destroy(1);
  return 0;
}
