#pragma once
// What a replay asks of the driver, summed up per document in the units of
// the source drawings: millimetres from the picture's top left (the
// printable area's origin of the driver's default A4 page at 2540 dpi),
// fill areas and stroke lengths per colour, texts with their placement.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "host/LittleEndian.h"
#include "host/PlotCalls.h"

namespace tarvo::pdf::test {

/// A COLORREF from the "#rrggbb" hex of a drawing.
constexpr uint32_t Hex(uint32_t rgb) {
  return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

struct MmPoint {
  double x, y;
};
using Ring = std::vector<MmPoint>;

/// The area that rings cover under a fill mode (1 even-odd, 2 nonzero), by
/// scan lines 0.005 mm apart.
inline double FilledArea(const std::vector<Ring>& rings, int32_t mode) {
  double top = 1e300, bottom = -1e300;
  for (const Ring& ring : rings)
    for (const MmPoint& p : ring) top = std::min(top, p.y), bottom = std::max(bottom, p.y);
  constexpr double kStep = 0.005;
  double area = 0;
  std::vector<std::pair<double, int>> crossings;
  for (double y = top + kStep / 2; y < bottom; y += kStep) {
    crossings.clear();
    for (const Ring& ring : rings) {
      for (size_t i = 0; i < ring.size(); ++i) {
        MmPoint a = ring[i], b = ring[(i + 1) % ring.size()];
        if ((a.y <= y) != (b.y <= y))
          crossings.push_back({a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), a.y < b.y ? 1 : -1});
      }
    }
    std::sort(crossings.begin(), crossings.end());
    int winding = 0;
    for (size_t i = 0; i + 1 < crossings.size(); ++i) {
      winding += crossings[i].second;
      bool inside = mode == 1 ? (i % 2 == 0) : winding != 0;
      if (inside) area += (crossings[i + 1].first - crossings[i].first) * kStep;
    }
  }
  return area;
}

struct DrawnText {
  std::u16string text;
  std::string face;
  MmPoint at;
  double heightMm;
  double angle;  // degrees, 0..360
  uint32_t colour;
};

struct DrawnPage {
  std::map<uint32_t, double> fillArea;                  // mm² per colour
  std::map<uint32_t, double> strokeLength;              // mm per colour
  std::map<uint32_t, std::set<uint32_t>> strokeWidths;  // device units per colour
  std::vector<DrawnText> texts;
  size_t polylines = 0;
  MmPoint low{1e300, 1e300}, high{-1e300, -1e300};  // of every point drawn
};

/// Sums up the calls; answers like the driver with its default settings.
class SummaryCalls : public PlotCalls {
 public:
  std::vector<DrawnPage> pages;
  std::vector<std::string> outputs;  // of each start-document
  std::map<int32_t, int32_t> caps{{8, 19840},   {10, 26140}, {88, 2540}, {110, 21000},
                                  {111, 29700}, {112, 580},  {113, 1780}};
  bool refuseStart = false;
  size_t calls = 0;

  int32_t ApplySettings(const SettingsChange&, std::string&) override { return 1; }
  int32_t ParentWindow(WindowHandle) override { return 1; }
  int32_t DeviceCaps(int32_t index) override {
    auto it = caps.find(index);
    return it == caps.end() ? 0 : it->second;
  }
  int32_t StartDocument(const std::string&, const std::string& output) override {
    if (refuseStart) return 0;
    pages.push_back({});
    outputs.push_back(output);
    return 1;
  }
  int32_t EndDocument() override { return 1; }
  int32_t FillMode(int32_t mode) override { return mode_ = mode, 1; }
  int32_t SelectionBracket(int32_t) override { return 1; }
  int32_t SelectPen(const PenDescription& pen) override {
    width_ = LoadLE<decltype(width_)>(pen.bytes + kPenWidthOffset);
    colour_ = LoadLE<decltype(colour_)>(pen.bytes + kPenColourOffset);
    return 1;
  }
  int32_t SelectBrush(const BrushDescription&) override { return 1; }
  int32_t Polyline(const DevicePoint* p, int32_t n) override {
    ++calls;
    Ring ring = Mm(p, n);
    if (inPath_) return 1;
    double length = 0;
    for (size_t i = 1; i < ring.size(); ++i)
      length += std::hypot(ring[i].x - ring[i - 1].x, ring[i].y - ring[i - 1].y);
    Page().strokeLength[colour_] += length;
    Page().strokeWidths[colour_].insert(width_);
    ++Page().polylines;
    return 1;
  }
  int32_t Polygon(const DevicePoint* p, int32_t n) override {
    ++calls;
    Ring ring = Mm(p, n);
    if (inPath_)
      path_.push_back(std::move(ring));
    else
      Page().fillArea[colour_] += FilledArea({ring}, mode_);
    return 1;
  }
  int32_t Curve(const DevicePoint* p, int32_t n) override { return Mm(p, n), 1; }
  int32_t BeginPath() override { return inPath_ = true, path_.clear(), 1; }
  int32_t EndPath() override { return inPath_ = false, 1; }
  int32_t FillPath() override {
    ++calls;
    Page().fillArea[colour_] += FilledArea(path_, mode_);
    return 1;
  }
  int32_t Text(const FontDescription& font, int32_t x, int32_t y,
               const std::u16string& text) override {
    ++calls;
    DrawnText drawn;
    drawn.text = text;
    char face[kLogFontFaceNameBytes + 1] = {};
    std::memcpy(face, font.bytes + kLogFontFaceNameOffset, kLogFontFaceNameBytes);
    drawn.face = face;
    DevicePoint point{x, y};
    drawn.at = Mm(&point, 1).front();
    const int32_t height = LoadLE<int32_t>(font.bytes + kLogFontHeightOffset);
    const int32_t orientation = LoadLE<int32_t>(font.bytes + kLogFontOrientationOffset);
    drawn.heightMm = std::fabs(height) * 25.4 / caps.at(88);
    drawn.angle = orientation / 10.0;
    drawn.colour = colour_;
    Page().texts.push_back(drawn);
    return 1;
  }

 private:
  DrawnPage& Page() {
    if (pages.empty()) pages.push_back({});
    return pages.back();
  }
  // Millimetres on the page from the printable area's top left, undoing the
  // upright page frame (device (W - x, P - y)).
  Ring Mm(const DevicePoint* p, int32_t n) {
    double unit = 25.4 / caps.at(88);
    Ring ring;
    for (int32_t i = 0; i < n; ++i) {
      MmPoint mm{(caps.at(110) - p[i].x - caps.at(112)) * unit,
                 (caps.at(111) - p[i].y - caps.at(113)) * unit};
      ring.push_back(mm);
      DrawnPage& page = Page();
      page.low = {std::min(page.low.x, mm.x), std::min(page.low.y, mm.y)};
      page.high = {std::max(page.high.x, mm.x), std::max(page.high.y, mm.y)};
    }
    return ring;
  }

  int32_t mode_ = 1;
  uint32_t colour_ = 0, width_ = 0;
  bool inPath_ = false;
  std::vector<Ring> path_;
};

}  // namespace tarvo::pdf::test
