#pragma once
// The vector content of one page as host drawing calls: paths in page points
// (x to the right, y downward from the page's top left) are placed on the
// driver's page like a metafile's frame, curves flattened within 0.01 mm of
// the drawing, fills through the driver's path recording in their fill mode,
// strokes as polylines in their pen, texts as texts. Nothing here knows the
// PDF library; it is fed by the page device.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "host/PlotCalls.h"
#include "tools/emf/Affine.h"
#include "tools/emf/FramePlacement.h"
#include "tools/emf/PlotOutput.h"

namespace tarvo::pdf {

using emf::Point2;

/// What a page held, for the report of what was not drawn.
struct PageCounts {
  size_t fills = 0;
  size_t strokes = 0;
  size_t texts = 0;
  size_t images = 0;
  size_t shadings = 0;
  size_t clips = 0;
  size_t patterns = 0;
  size_t invisibleTexts = 0;
  size_t glyphsWithoutUnicode = 0;
};

/// The frame of a page of width x height points at true size.
emf::PictureFrame PointFrame(double widthPt, double heightPt);

class PagePlayer {
 public:
  /// calls take page units (the upright page frame); frame maps page points
  /// to them.
  PagePlayer(PlotCalls& calls, const emf::FramePlacement& frame);

  // The current path, in page points.
  void MoveTo(Point2 p);
  void LineTo(Point2 p);
  void CurveTo(Point2 c1, Point2 c2, Point2 end);
  void ClosePath();
  void ClearPath();

  /// Fills the current path (every figure closed) in a colour (COLORREF).
  void Fill(bool evenOdd, uint32_t colour);
  /// Outlines every figure of the current path, width in page points.
  void Stroke(double widthPt, uint32_t colour);
  /// A text whose baseline starts at origin; size in points, angle in
  /// degrees counterclockwise as it appears on the page.
  void Text(Point2 origin, double sizePt, double angleDegrees, const std::string& fontName,
            const std::u16string& text, uint32_t colour);

 private:
  struct Figure {
    emf::Figure points;  // driver page units
    bool closed = false;
  };
  Figure& Current();

  emf::PlotOutput out_;
  emf::Affine toPage_;
  double scale_;      // page units per point, for widths and sizes
  double tolerance_;  // 0.01 mm of the drawing in page units
  std::vector<Figure> figures_;
  std::vector<emf::Figure> rings_;
};

}  // namespace tarvo::pdf
