#pragma once
// A drawing turned into simple picture elements in drawing coordinates
// (millimetres, y up), in drawing order: the step between a decoded
// JwwDocument and any picture format.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "jww/Document.h"

namespace tarvo::jwwview {

struct Point {
  double x = 0, y = 0;
};

enum class ElementKind { kStroke, kFill, kLabel, kMark };

/// One picture element. points holds: a stroke's points (lines, arcs, circles,
/// elliptic arcs), a fill's four corners (solids), a label's start (texts) or
/// a mark's place (points).
struct Element {
  ElementKind kind = ElementKind::kStroke;
  uint32_t colour = 0;  // COLORREF
  std::vector<Point> points;
  bool closed = false;  // strokes
  double width = 0;     // strokes: the pen width in millimetres, 0 for the thinnest line
  double angle = 0;     // labels: degrees, counter-clockwise
  double height = 0;    // labels
  double length = 0;    // labels: start to end; 0 when unknown
  std::string utf8;     // labels
};

/// The drawing's paper, in drawing millimetres: centred on the origin, as
/// the drafting program lays its sheet.
struct Sheet {
  double width = 0, height = 0;
};

struct Scene {
  std::vector<Element> elements;
  bool hasSheet = false;  // the header names a paper size this viewer knows
  Sheet sheet;
  bool truncated = false;  // nested blocks would have needed more than kMaxElements visits
};

/// Upper bound of entities visited, so that nested block insertions cannot explode.
inline constexpr size_t kMaxElements = 4'000'000;
/// Block insertions inside block definitions are followed this deep.
inline constexpr int kMaxBlockDepth = 8;

/// The screen colour of a pen colour number, from the drawing's own header;
/// black for numbers outside the colour table.
/// The picture's background, a COLORREF.
inline constexpr uint32_t kBackgroundColour = 0xFFFFFF;

uint32_t PenColour(const jww::JwwHeader& header, uint16_t penColour);

/// The paper of a header's sheet size code: 0 to 4 are A0 to A4 and 8 is 2A,
/// each lying on its long side; false for other codes.
bool SheetOfSize(uint32_t sheetSize, Sheet& sheet);

/// Points along a circle, arc or elliptic arc. Angles are in radians, as the
/// drafting program stores them; a full circle ignores start and arc angle.
std::vector<Point> ArcPoints(const jww::CDataEnko& arc);

Scene BuildScene(const jww::JwwDocument& document);

}  // namespace tarvo::jwwview
