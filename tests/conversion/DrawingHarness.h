#pragma once
// The conversion as the drawing entries run it, without a driver: a job's
// drawing, the device mapping that an entry hands over (2540 dots per inch and
// the page height of the default A4 settings, 29700, unless a test changes
// them) and the bracket's copies. Each call answers as its entry does: 1 until
// the document has failed, then 0.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "conversion/Append.h"
#include "conversion/DrawingState.h"
#include "conversion/PathFill.h"
#include "conversion/PolygonOutput.h"
#include "conversion/Polyline.h"
#include "conversion/Text.h"
#include "driver/Coordinates.h"
#include "driver/DriverSettings.h"
#include "driver/JobDrawing.h"
#include "host/HostRecords.h"
#include "host/PlotContext.h"
#include "jww/Document.h"
#include "platform/Files.h"
#include "tests/hostlib/HostHome.h"

namespace tarvo::testing {

using hostlib::testing::ScopedEnvironment;

class DrawingSession {
 public:
  DrawingSession() = default;
  DrawingSession(const DrawingSession&) = delete;
  DrawingSession& operator=(const DrawingSession&) = delete;

  /// A new document, as start-document makes it.
  void Start() {
    job_.document = std::make_unique<jww::JwwDocument>();
    job_.recordsLost = false;
    job_.failure = 0;
    job_.entityCount = 0;
    job_.entityBytes = 0;
  }

  JobDrawing& job() { return job_; }
  jww::JwwDocument& document() { return *job_.document; }

  /// The mapping an entry builds: the settings' resolution (0 or less counts
  /// as 2540) and the page height.
  DeviceMapping Map() const {
    return {static_cast<double>(resolution > 0 ? resolution : kDefaultResolution), pageHeight};
  }

  int32_t Polyline(const std::vector<DevicePoint>& points) {
    return Polyline(points.data(), static_cast<int32_t>(points.size()));
  }
  int32_t Polyline(const DevicePoint* points, int32_t count) {
    return Run([&] { conversion::DrawPolyline(Map(), job_, points, count); });
  }
  int32_t Polygon(const std::vector<DevicePoint>& points) {
    return Polygon(points.data(), static_cast<int32_t>(points.size()));
  }
  int32_t Polygon(const DevicePoint* points, int32_t count) {
    return Run([&] { conversion::DrawPolygon(Map(), job_, points, count); });
  }
  int32_t Curve(const std::vector<DevicePoint>& points) {
    return Run(
        [&] { conversion::DrawCurve(job_, points.data(), static_cast<int32_t>(points.size())); });
  }
  int32_t BeginPath() {
    return Run([&] { conversion::BeginPath(job_); });
  }
  int32_t EndPath() {
    return Run([&] { conversion::EndPath(job_); });
  }
  int32_t FillPath() {
    return Run([&] { conversion::FillPath(Map(), job_); });
  }
  int32_t FillMode(int32_t mode) {
    return Run([&] { conversion::SetFillMode(job_, mode); });
  }
  int32_t Bracket(int32_t open) {
    return Run([&] { conversion::SelectionBracket(Map(), job_, Copies(), open); });
  }
  int32_t Pen(uint32_t colour, uint32_t width) {
    const PenDescription pen = PenDescription::Make(colour, width);
    return Run([&] { conversion::SelectPen(Map(), job_, Copies(), pen.bytes); });
  }
  int32_t Brush(uint32_t colour) {
    const BrushDescription brush = BrushDescription::Make(colour);
    return Run([&] { conversion::SelectBrush(job_, Copies(), brush.bytes); });
  }
  int32_t Text(int32_t x, int32_t y, int32_t height, int32_t width, int32_t orientation,
               const std::string& face, const std::u16string& text) {
    return Text(x, y, height, width, orientation, face, text.data(),
                static_cast<int32_t>(text.size()));
  }
  int32_t Text(int32_t x, int32_t y, int32_t height, int32_t width, int32_t orientation,
               const std::string& face, const char16_t* text, int32_t count) {
    const FontDescription font = FontDescription::Make(height, width, 0, orientation, face);
    return Text(font.bytes, x, y, text, count);
  }
  int32_t Text(const void* font, int32_t x, int32_t y, const char16_t* text, int32_t count) {
    return Run([&] { conversion::DrawText(Map(), job_, font, x, y, text, count); });
  }

  int32_t resolution = kDefaultResolution;  // as in the settings block
  double pageHeight = 29700.0;              // device units, set by start-document
  unsigned char savedPen[kPenBytes] = {};
  unsigned char savedBrush[kBrushBytes] = {};

 private:
  conversion::BracketCopies Copies() { return {savedPen, savedBrush}; }

  // What the drawing entry does with a call's failure: the document loses its
  // records, and the answer is 0 from then on.
  template <class Call>
  int32_t Run(Call call) {
    try {
      call();
    } catch (const conversion::DocumentFailed& failed) {
      LoseRecords(job_, failed.reason);
    } catch (const std::bad_alloc&) {
      LoseRecords(job_, platform::kErrorNoMemory);
    }
    return job_.recordsLost ? 0 : 1;
  }

  JobDrawing job_;
};

/// COLORREF from red, green, blue.
constexpr uint32_t Rgb(uint32_t red, uint32_t green, uint32_t blue) {
  return red | (green << 8) | (blue << 16);
}

}  // namespace tarvo::testing
