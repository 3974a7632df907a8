// The drawing records: lines, polygons, curves, shapes and paths.
#include <uemf.h>

#include <cmath>

#include "tools/emf/Bytes.h"
#include "tools/emf/EmfReplay.h"
#include "tools/emf/Flatten.h"

namespace tarvo::emf {
namespace {

// Byte offsets from the start of the record. In the POLYPOLY records the value at 24 counts the
// polygons, not the points.
constexpr uint64_t kCountOffset = 24;
constexpr uint64_t kPointsOffset = 28;
constexpr uint8_t kPtCloseFigure = 0x01;
constexpr uint8_t kPtLineTo = 0x02;
constexpr uint8_t kPtBezierTo = 0x04;
// This has the bits of both the line and the curve code (0x02 | 0x04), so PolyDraw compares whole
// values after masking off the close flag instead of testing single bits.
constexpr uint8_t kPtMoveTo = 0x06;

// Depends on the 16-bit point records having consecutive type numbers; their points take 4 bytes
// instead of 8.
bool Small(uint32_t type) { return type >= U_EMR_POLYBEZIER16 && type <= U_EMR_POLYDRAW16; }

struct Box {
  double left, top, right, bottom;
  Point2 Centre() const { return {(left + right) / 2, (top + bottom) / 2}; }
  Point2 Radii() const { return {(right - left) / 2, (bottom - top) / 2}; }
};

// Sorts the edges, so a record may give them in either order: 30, 5, 10, 25 becomes left 10, top
// 5, right 30, bottom 25. Radii() of the result is then not negative.
Box ReadBox(const char* record, uint64_t offset) {
  double l = I32At(record, offset), t = I32At(record, offset + 4);
  double r = I32At(record, offset + 8), b = I32At(record, offset + 12);
  return {std::fmin(l, r), std::fmin(t, b), std::fmax(l, r), std::fmax(t, b)};
}

// The parameter of the ellipse point on the ray from the centre through p.
double RayParameter(const Box& box, Point2 p) {
  // Dividing by the radii turns the ellipse into a unit circle: with radii 20 and 10, a point (20,
  // 10) away from the centre gives atan2(1, 1) = pi/4, not the ray's own 26.6 degrees. A radius of
  // zero counts as 0 instead of being divided by.
  Point2 c = box.Centre(), r = box.Radii();
  double dx = r.x != 0 ? (p.x - c.x) / r.x : 0;
  double dy = r.y != 0 ? (p.y - c.y) / r.y : 0;
  return std::atan2(dy, dx);
}

}  // namespace

// The returned reference goes stale as soon as path_ grows. The start point is stored in driver
// units, so a later change of transform leaves it where it is.
EmfReplay::PathFigure& EmfReplay::OpenFigure() {
  if (!figureOpen_ || path_.empty()) {
    path_.push_back({{ToDriver(dc_.State().position)}, false});
    figureOpen_ = true;
    figureStart_ = dc_.State().position;
  }
  return path_.back();
}

// With a null pen nothing is drawn, but the callers still move the current position.
void EmfReplay::StrokeSegment(const Figure& points) {
  if (dc_.State().pen.null) return;
  out_.Stroke(points, false, dc_.State().pen.colour, PenWidth());
}

void EmfReplay::LineTo(Point2 logical) {
  Point2 to = ToDriver(logical);
  if (inPath_) {
    OpenFigure().points.push_back(to);
  } else {
    StrokeSegment({ToDriver(dc_.State().position), to});
  }
  // Moved last, because both branches above start from the old position.
  dc_.State().position = logical;
}

void EmfReplay::BezierTo(const Point2* logical, size_t count) {
  // The figure opens at the current position before the curve moves it.
  Figure* figure = inPath_ ? &OpenFigure().points : nullptr;
  Figure points{ToDriver(dc_.State().position)};
  for (size_t i = 0; i + 2 < count; i += 3) {
    Point2 p0 = points.back();
    AppendBezier(p0, ToDriver(logical[i]), ToDriver(logical[i + 1]), ToDriver(logical[i + 2]),
                 tolerance_, points);
    dc_.State().position = logical[i + 2];
  }
  if (figure) {
    figure->insert(figure->end(), points.begin() + 1, points.end());
  } else {
    StrokeSegment(points);
  }
}

// The TO records start at the current position and move it; the others carry their own start point
// and leave the position alone.
void EmfReplay::PolyPoints(const char* record, uint32_t type) {
  bool small = Small(type);
  uint32_t count = U32At(record, kCountOffset);
  uint64_t step = small ? 4 : 8;
  std::vector<Point2> logical(count);
  for (uint32_t i = 0; i < count; ++i)
    logical[i] = PointAt(record, kPointsOffset + i * step, small);
  switch (type) {
    case U_EMR_POLYLINETO:
    case U_EMR_POLYLINETO16:
      for (const Point2& p : logical) {
        if (inPath_) {
          OpenFigure().points.push_back(ToDriver(p));
        }
      }
      if (!inPath_ && count > 0) {
        Figure points{ToDriver(dc_.State().position)};
        for (const Point2& p : logical) points.push_back(ToDriver(p));
        StrokeSegment(points);
      }
      if (count > 0) dc_.State().position = logical.back();
      return;
    case U_EMR_POLYBEZIERTO:
    case U_EMR_POLYBEZIERTO16:
      BezierTo(logical.data(), logical.size());
      return;
    case U_EMR_POLYBEZIER:
    case U_EMR_POLYBEZIER16: {
      if (count == 0) return;
      Figure points{ToDriver(logical[0])};
      // Point 0 is the start and each further curve takes three points: with 7 points i is 1, then
      // 4. An incomplete group at the end is left out.
      for (size_t i = 1; i + 2 < logical.size(); i += 3)
        AppendBezier(points.back(), ToDriver(logical[i]), ToDriver(logical[i + 1]),
                     ToDriver(logical[i + 2]), tolerance_, points);
      Emit({{points, false}}, false);
      return;
    }
    default: {
      bool polygon = type == U_EMR_POLYGON || type == U_EMR_POLYGON16;
      Figure points;
      points.reserve(count);
      for (const Point2& p : logical) points.push_back(ToDriver(p));
      Emit({{std::move(points), polygon}}, polygon);
      return;
    }
  }
}

void EmfReplay::PolyPolyPoints(const char* record, uint32_t type) {
  bool small = Small(type);
  bool polygon = type == U_EMR_POLYPOLYGON || type == U_EMR_POLYPOLYGON16;
  uint32_t polys = U32At(record, kCountOffset);
  uint64_t step = small ? 4 : 8;
  // The points of all polygons follow the table of counts in one run: with 3 polygons the counts
  // lie at 32, 36 and 40 and the points begin at 44. The offset runs on from one figure to the
  // next.
  uint64_t point = 32 + uint64_t(polys) * 4;
  std::vector<PathFigure> figures;
  figures.reserve(polys);
  for (uint32_t i = 0; i < polys; ++i) {
    uint32_t n = U32At(record, 32 + 4 * uint64_t(i));
    PathFigure figure{{}, polygon};
    figure.points.reserve(n);
    for (uint32_t k = 0; k < n; ++k, point += step)
      figure.points.push_back(ToDriver(PointAt(record, point, small)));
    figures.push_back(std::move(figure));
  }
  Emit(std::move(figures), polygon);
}

void EmfReplay::PolyDraw(const char* record, uint32_t type) {
  bool small = Small(type);
  uint32_t count = U32At(record, kCountOffset);
  uint64_t step = small ? 4 : 8;
  uint64_t types = kPointsOffset + uint64_t(count) * step;
  Point2 figureStart = dc_.State().position;
  for (uint32_t i = 0; i < count; ++i) {
    uint8_t kind = static_cast<uint8_t>(record[types + i]);
    Point2 p = PointAt(record, kPointsOffset + i * step, small);
    switch (kind & ~kPtCloseFigure) {
      case kPtMoveTo:
        dc_.State().position = p;
        figureStart = p;
        // Makes the next line or curve of an open path begin a new figure at p instead of
        // extending the last one.
        figureOpen_ = false;
        break;
      case kPtLineTo:
        LineTo(p);
        break;
      case kPtBezierTo:
        if (i + 2 < count) {
          Point2 control[3] = {p, PointAt(record, kPointsOffset + (i + 1) * step, small),
                               PointAt(record, kPointsOffset + (i + 2) * step, small)};
          BezierTo(control, 3);
          i += 2;
          // A curve uses three entries and its close flag sits on the last: at i = 4 it takes
          // points 4 to 6 and leaves i at 6 for the loop to step on.
          kind = static_cast<uint8_t>(record[types + i]);
        }
        break;
      default:
        break;  // an unknown point type draws nothing
    }
    if (kind & kPtCloseFigure) {
      if (inPath_ && figureOpen_ && !path_.empty()) {
        path_.back().closed = true;
        figureOpen_ = false;
      } else if (!inPath_) {
        // Outside a path there is no figure to mark as closed, so the closing side is drawn as a
        // line.
        LineTo(figureStart);
      }
    }
  }
}

void EmfReplay::Shape(const char* record, uint32_t type) {
  Box box = ReadBox(record, 8);
  Point2 centre = box.Centre(), radii = box.Radii();
  PathFigure figure;
  bool fill = true;
  switch (type) {
    case U_EMR_RECTANGLE:
      // Each corner is mapped by itself, so the outline follows a transform that rotates or
      // shears.
      figure.points = {ToDriver({box.left, box.top}), ToDriver({box.right, box.top}),
                       ToDriver({box.right, box.bottom}), ToDriver({box.left, box.bottom})};
      figure.closed = true;
      break;
    case U_EMR_ELLIPSE:
      AppendEllipseArc(toDriver_, centre, radii, 0, 2 * kPi, tolerance_, figure.points);
      figure.points.pop_back();  // the start point again
      figure.closed = true;
      break;
    case U_EMR_ROUNDRECT: {
      double rx = std::fmin(std::fabs(I32At(record, 24)) / 2, radii.x);
      double ry = std::fmin(std::fabs(I32At(record, 28)) / 2, radii.y);
      // The straight sides come from joining the end of one arc to the start of the next: in a box
      // from (0, 0) to (100, 60) with rx 10 and ry 5, the first arc ends at (100, 5) and the
      // second starts at (100, 55).
      Point2 corners[4] = {{box.right - rx, box.top + ry},
                           {box.right - rx, box.bottom - ry},
                           {box.left + rx, box.bottom - ry},
                           {box.left + rx, box.top + ry}};
      for (int i = 0; i < 4; ++i)
        AppendEllipseArc(toDriver_, corners[i], {rx, ry}, -kPi / 2 + i * kPi / 2, kPi / 2,
                         tolerance_, figure.points);
      figure.closed = true;
      break;
    }
    default: {  // ARC, ARCTO, CHORD, PIE
      double start = RayParameter(box, PointAt(record, 24, false));
      double end = RayParameter(box, PointAt(record, 32, false));
      // Counterclockwise on the page runs against the parameter where
      // logical y runs downward.
      double sign =
          dc_.State().arcDirection == U_AD_COUNTERCLOCKWISE ? -Handedness() : Handedness();
      // The sweep is measured in the drawing direction and brought above 0, up to one full turn.
      // From 0 to pi/2 with sign -1 it is first -pi/2, then 3 pi/2, so the arc goes the long way
      // round. Equal rays give the full ellipse instead of nothing.
      double sweep = std::fmod(sign * (end - start), 2 * kPi);
      if (sweep <= 1e-12) sweep += 2 * kPi;
      AppendEllipseArc(toDriver_, centre, radii, start, sign * sweep, tolerance_, figure.points);
      Point2 last{centre.x + radii.x * std::cos(start + sign * sweep),
                  centre.y + radii.y * std::sin(start + sign * sweep)};
      if (type == U_EMR_PIE) figure.points.push_back(ToDriver(centre));
      figure.closed = type == U_EMR_PIE || type == U_EMR_CHORD;
      fill = figure.closed;
      if (type == U_EMR_ARCTO) {
        // A line from the current position to the arc's start, and the
        // current position moves to its end.
        figure.points.insert(figure.points.begin(), ToDriver(dc_.State().position));
        dc_.State().position = last;
        if (inPath_) {
          auto& open = OpenFigure().points;
          open.insert(open.end(), figure.points.begin() + 1, figure.points.end());
        } else {
          StrokeSegment(figure.points);
        }
        return;
      }
      break;
    }
  }
  Emit({std::move(figure)}, fill);
}

void EmfReplay::AngleArc(const char* record, uint32_t) {
  Point2 centre = PointAt(record, 8, false);
  double radius = U32At(record, 16);
  double start = F32At(record, 20) * kPi / 180;
  double sweep = F32At(record, 24) * kPi / 180;
  // An angle that is not finite drops the whole record before the current position is touched.
  if (!std::isfinite(start) || !std::isfinite(sweep)) return;
  // Angles count counterclockwise on the page.
  double sigma = Handedness();
  Figure points{ToDriver(dc_.State().position)};
  // The parameter grows clockwise on the page when logical y runs downward, hence the minus: start
  // 90 and sweep 90 degrees then run from -pi/2 to -pi, from the top of the circle to its left.
  AppendEllipseArc(toDriver_, centre, {radius, radius}, -sigma * start, -sigma * sweep, tolerance_,
                   points);
  double endAngle = -sigma * (start + sweep);
  dc_.State().position = {centre.x + radius * std::cos(endAngle),
                          centre.y + radius * std::sin(endAngle)};
  if (inPath_) {
    auto& open = OpenFigure().points;
    open.insert(open.end(), points.begin() + 1, points.end());
  } else {
    StrokeSegment(points);
  }
}

void EmfReplay::Emit(std::vector<PathFigure> figures, bool fill) {
  if (inPath_) {
    for (auto& figure : figures) path_.push_back(std::move(figure));
    // The figures just added are complete, so a following line opens a figure of its own at the
    // current position.
    figureOpen_ = false;
    return;
  }
  DrawFigures(figures, fill, true, false);
}

void EmfReplay::DrawFigures(const std::vector<PathFigure>& figures, bool fill, bool stroke,
                            bool recordedPath) {
  const DcState& state = dc_.State();
  // Filled before the outline is stroked, so that the outline stays on top. Figures with fewer
  // than three points get no fill but still reach the stroke below.
  if (fill && !state.brush.null) {
    std::vector<Figure> rings;
    for (const auto& figure : figures)
      if (figure.points.size() >= 3) rings.push_back(figure.points);
    int32_t mode = static_cast<int32_t>(state.polyFillMode);
    // One ring goes to the polygon entry; several rings, and every recorded
    // path, to the driver's path recording and path fill.
    if (rings.size() == 1 && !recordedPath) {
      out_.FillPolygon(rings.front(), state.brush.colour, mode);
    } else if (!rings.empty()) {
      out_.FillRings(rings, state.brush.colour, mode);
    }
  }
  if (stroke && !state.pen.null) {
    uint32_t width = PenWidth();
    for (const auto& figure : figures)
      out_.Stroke(figure.points, figure.closed, state.pen.colour, width);
  }
}

}  // namespace tarvo::emf
