// The EMF reader on any bytes. It refuses with "NAME: ..." or accepts a file
// whose records lie inside it, start with the header and end with the
// end-of-file record; an accepted file plays as one document (start first,
// end last, each once) of well-formed calls, on an A4 page.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "host/PlotCalls.h"
#include "tools/emf/EmfFile.h"
#include "tools/emf/EmfReplay.h"

namespace {

using namespace tarvo;

constexpr uint32_t kHeaderRecord = 1;
constexpr uint32_t kEndOfFileRecord = 14;

/// Answers like the driver with its default settings and checks the order.
class CheckingCalls final : public PlotCalls {
 public:
  int32_t ApplySettings(const SettingsChange&, std::string&) override { return 1; }
  int32_t ParentWindow(WindowHandle) override { return 1; }
  int32_t DeviceCaps(int32_t index) override {
    switch (index) {
      case 8:
        return 19840;
      case 10:
        return 26140;
      case 88:
      case 90:
        return 2540;
      case 110:
        return 21000;
      case 111:
        return 29700;
      case 112:
        return 580;
      case 113:
        return 1780;
      default:
        return 0;
    }
  }
  int32_t StartDocument(const std::string&, const std::string&) override {
    TARVO_FUZZ_CHECK(!started && !ended);
    started = true;
    return 1;
  }
  int32_t EndDocument() override {
    TARVO_FUZZ_CHECK(started && !ended);
    ended = true;
    return 1;
  }
  int32_t FillMode(int32_t) override { return Drawing(); }
  int32_t SelectionBracket(int32_t) override { return Drawing(); }
  int32_t SelectPen(const PenDescription&) override { return Drawing(); }
  int32_t SelectBrush(const BrushDescription&) override { return Drawing(); }
  int32_t Polyline(const DevicePoint* points, int32_t count) override {
    return Points(points, count);
  }
  int32_t Polygon(const DevicePoint* points, int32_t count) override {
    return Points(points, count);
  }
  int32_t Curve(const DevicePoint* points, int32_t count) override { return Points(points, count); }
  int32_t BeginPath() override { return Drawing(); }
  int32_t EndPath() override { return Drawing(); }
  int32_t FillPath() override { return Drawing(); }
  int32_t Text(const FontDescription&, int32_t, int32_t, const std::u16string&) override {
    return Drawing();
  }

  bool started = false;
  bool ended = false;

 private:
  int32_t Drawing() {
    TARVO_FUZZ_CHECK(started && !ended);
    return 1;
  }
  int32_t Points(const DevicePoint* points, int32_t count) {
    TARVO_FUZZ_CHECK(count >= 0 && (count == 0 || points != nullptr));
    // Read every point: a dangling pointer shows under the sanitizers.
    int64_t sum = 0;
    for (int32_t i = 0; i < count; ++i) sum += int64_t{points[i].x} - points[i].y;
    (void)sum;
    return Drawing();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<char> bytes(reinterpret_cast<const char*>(data),
                          reinterpret_cast<const char*>(data) + size);
  try {
    emf::EmfFile file("fuzz.emf", std::move(bytes));
    const std::vector<emf::EmfRecord>& records = file.Records();
    TARVO_FUZZ_CHECK(!records.empty());
    TARVO_FUZZ_CHECK(records.front().type == kHeaderRecord);
    TARVO_FUZZ_CHECK(records.back().type == kEndOfFileRecord);
    uint64_t next = 0;
    for (const emf::EmfRecord& record : records) {
      TARVO_FUZZ_CHECK(record.offset == next);
      TARVO_FUZZ_CHECK(record.size >= 8 && record.size % 4 == 0);
      next = uint64_t{record.offset} + record.size;
      TARVO_FUZZ_CHECK(next <= size);
    }
    CheckingCalls calls;
    emf::ReplayOptions options;
    options.fit = (size & 1) != 0;
    emf::PlayEmf(file, calls, options);
    TARVO_FUZZ_CHECK(calls.started && calls.ended);
  } catch (const emf::EmfError& error) {
    const std::string message = error.what();
    TARVO_FUZZ_CHECK_MSG(message.compare(0, 10, "fuzz.emf: ") == 0, message);
    TARVO_FUZZ_CHECK_MSG(message.find('\n') == std::string::npos, message);
  }
  return 0;
}
