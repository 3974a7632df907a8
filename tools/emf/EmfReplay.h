#pragma once
// Plays a checked metafile as a host plots: the driver's page from its
// capability query, start-document, one drawing call sequence per record,
// end-document. Only the host drawing calls are used; nothing of the driver.
#include <cstdint>
#include <string>
#include <vector>

#include "host/PlotCalls.h"
#include "tools/emf/DeviceContext.h"
#include "tools/emf/EmfFile.h"
#include "tools/emf/FramePlacement.h"
#include "tools/emf/PlotOutput.h"

namespace tarvo::emf {

struct ReplayOptions {
  /// Scale the frame into the printable area instead of true size.
  bool fit = false;
  std::string documentName;
  /// Passed to start-document; empty lets the driver choose.
  std::string outputName;
};

/// The driver's page, from its device-capability query.
DevicePage QueryDevicePage(PlotCalls& calls);

/// The whole document. Throws EmfError when the driver refuses to start or
/// to finish it.
void PlayEmf(const EmfFile& file, PlotCalls& calls, const ReplayOptions& options);

/// The records alone, between start- and end-document.
class EmfReplay {
 public:
  EmfReplay(const EmfFile& file, PlotCalls& calls, const FramePlacement& frame);
  void PlayRecords();

 private:
  struct PathFigure {
    Figure points;
    bool closed = false;
  };

  // Plays one record through the player of its type (PlayerFor).
  void Play(const char* record, uint32_t type);
  using Player = void (EmfReplay::*)(const char* record, uint32_t type);
  /// The player of a record type, or null for a type that draws nothing.
  static Player PlayerFor(uint32_t type);
  void PlayState(const char* record, uint32_t type);
  void PlayObject(const char* record, uint32_t type);
  // The current position and the recorded path.
  void PlayMoveTo(const char* record, uint32_t type);
  void BeginPath(const char* record, uint32_t type);
  void EndPath(const char* record, uint32_t type);
  void DropPath(const char* record, uint32_t type);
  void CloseFigure(const char* record, uint32_t type);
  void PaintPath(const char* record, uint32_t type);

  // Geometry in logical units, played either into the open path or drawn.
  Point2 ToDriver(Point2 logical) const { return toDriver_.Apply(logical); }
  void UpdateTransform();
  void PolyPoints(const char* record, uint32_t type);
  void PolyPolyPoints(const char* record, uint32_t type);
  void PolyDraw(const char* record, uint32_t type);
  void PlayLineTo(const char* record, uint32_t type);
  void LineTo(Point2 logical);
  void BezierTo(const Point2* logical, size_t count);
  void Shape(const char* record, uint32_t type);
  void AngleArc(const char* record, uint32_t type);
  void Text(const char* record, uint32_t type);

  /// Figures of one drawing record: into the path when one is open, else
  /// filled (when fill) and outlined.
  void Emit(std::vector<PathFigure> figures, bool fill);
  void DrawFigures(const std::vector<PathFigure>& figures, bool fill, bool stroke,
                   bool recordedPath);
  /// The figure that LINETO and friends extend (opened at the current
  /// position when none is open).
  PathFigure& OpenFigure();
  void StrokeSegment(const Figure& points);

  uint32_t PenWidth() const;
  /// +1 when logical y runs downward on the page as device y does, else -1.
  double Handedness() const;

  const EmfFile& file_;
  PlotOutput out_;
  DeviceContext dc_;
  const FramePlacement& frame_;
  Affine toDriver_;
  double tolerance_;
  bool inPath_ = false;
  std::vector<PathFigure> path_;
  bool figureOpen_ = false;
  Point2 figureStart_;  // logical units: where CLOSEFIGURE takes the current position
};

}  // namespace tarvo::emf
