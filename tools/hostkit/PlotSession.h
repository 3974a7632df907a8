#pragma once
// One installation of the driver's callback table in a plotting context of
// ours: the host's drawing calls go to the table entries, unchanged.
#include <cstdint>
#include <string>
#include <vector>

#include "host/PlotCalls.h"
#include "host/PlotContext.h"
#include "platform/Files.h"
#include "tools/hostkit/DriverSession.h"

namespace tarvo::hostkit {

/// What the device-capability entry answers about the page, in device units.
struct PageInfo {
  int32_t physicalWidth;    // 110
  int32_t physicalHeight;   // 111
  int32_t printableWidth;   // 8
  int32_t printableHeight;  // 10
  int32_t offsetX;          // 112
  int32_t offsetY;          // 113
  int32_t resolution;       // 88
};

/// A document that a start-document call asked for.
struct DocumentRecord {
  std::string path;      // where the driver writes it; empty when unknown
  bool started = false;  // start-document answered nonzero
  bool ended = false;    // end-document followed
  bool written = false;  // end-document answered nonzero: the drawing is at `path`
  bool existed = false;  // a file was at `path` before this document
  bool callFailed = false;  // a drawing call answered 0 (the player names it)
  /// Why start- or end-document answered 0, as the driver left it (the
  /// system's last error; 0 when it gave none).
  platform::SystemError error = 0;
};

class PlotSession final : public PlotCalls {
 public:
  /// Installs the callbacks (slot 8). `outputName` is the context's output
  /// name, used by the driver when a start-document names none.
  PlotSession(DriverSession& session, std::string outputName);
  /// Removes the callbacks (slot 9); a document still open is abandoned, not
  /// written.
  ~PlotSession() override;
  PlotSession(const PlotSession&) = delete;
  PlotSession& operator=(const PlotSession&) = delete;

  int32_t ApplySettings(const SettingsChange& change, std::string& error) override;
  int32_t ParentWindow(WindowHandle window) override;
  int32_t DeviceCaps(int32_t index) override;
  int32_t StartDocument(const std::string& documentName, const std::string& outputName) override;
  int32_t EndDocument() override;
  int32_t FillMode(int32_t mode) override;
  int32_t SelectionBracket(int32_t open) override;
  int32_t SelectPen(const PenDescription& pen) override;
  int32_t SelectBrush(const BrushDescription& brush) override;
  int32_t Polyline(const DevicePoint* points, int32_t count) override;
  int32_t Polygon(const DevicePoint* points, int32_t count) override;
  int32_t Curve(const DevicePoint* points, int32_t count) override;
  int32_t BeginPath() override;
  int32_t EndPath() override;
  int32_t FillPath() override;
  int32_t Text(const FontDescription& font, int32_t x, int32_t y,
               const std::u16string& text) override;

  /// The page as entry 18 answers it now.
  PageInfo QueryPage();
  /// Every start-document of this installation, in order.
  const std::vector<DocumentRecord>& documents() const { return documents_; }
  /// True between a start-document call and its end-document.
  bool documentPending() const { return pending_; }

 private:
  template <int N, typename... Args>
  int32_t Call(Args... args);
  template <int N, typename... Args>
  int32_t Draw(Args... args);

  DriverSession& session_;
  std::string outputName_;
  PlotContext context_ = {};
  std::vector<DocumentRecord> documents_;
  bool pending_ = false;
};

}  // namespace tarvo::hostkit
