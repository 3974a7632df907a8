/*
 * Collects path figures and passes them to PlotCalls as filled rings, strokes or text. Points are
 * mapped through toPage_ as they arrive and curves are flattened at once, so figures_ holds plain
 * points in page units. Fill and Stroke draw these figures and then clear them; Text leaves the
 * path alone.
 */
#include "tools/pdf/PagePlayer.h"

#include <algorithm>
#include <cmath>

#include "tools/emf/Flatten.h"

namespace tarvo::pdf {
namespace {

constexpr double kMmPerPoint = 25.4 / 72;
constexpr double kFlatteningMm = 0.01;
constexpr int32_t kAlternate = 1;  // even-odd
constexpr int32_t kWinding = 2;    // nonzero

uint32_t DeviceLength(double value) {
  // The negated tests send NaN, zero and negative lengths to 0 and clamp large ones before the
  // cast.
  if (!(value > 0)) return 0;
  if (!(value < 4294967295.0)) return 0xFFFFFFFFu;
  return static_cast<uint32_t>(std::lround(value));
}

}  // namespace

emf::PictureFrame PointFrame(double widthPt, double heightPt) {
  emf::PictureFrame frame;
  frame.widthMm = widthPt * kMmPerPoint;
  frame.heightMm = heightPt * kMmPerPoint;
  frame.mmPerUnitX = kMmPerPoint;
  frame.mmPerUnitY = kMmPerPoint;
  return frame;
}

// scale_ is the geometric mean of the axis scales, used for pen widths and text heights, which
// have no direction.
PagePlayer::PagePlayer(PlotCalls& calls, const emf::FramePlacement& frame)
    : out_(calls),
      toPage_(frame.DeviceToPage()),
      scale_(std::sqrt(std::fabs(frame.DeviceToPage().Determinant()))),
      tolerance_(kFlatteningMm * frame.UnitsPerMm()) {}

PagePlayer::Figure& PagePlayer::Current() {
  if (figures_.empty() || figures_.back().closed) {
    // A figure after a close starts where the closed one started.
    Point2 start = figures_.empty() || figures_.back().points.empty()
                       ? Point2{}
                       : figures_.back().points.front();
    figures_.push_back({});
    figures_.back().points.push_back(start);
  }
  return figures_.back();
}

void PagePlayer::MoveTo(Point2 p) {
  figures_.push_back({});
  figures_.back().points.push_back(toPage_.Apply(p));
}

void PagePlayer::LineTo(Point2 p) { Current().points.push_back(toPage_.Apply(p)); }

void PagePlayer::CurveTo(Point2 c1, Point2 c2, Point2 end) {
  Figure& figure = Current();
  // A copy, because figure.points may move its storage as the curve's points are added.
  Point2 start = figure.points.back();
  emf::AppendBezier(start, toPage_.Apply(c1), toPage_.Apply(c2), toPage_.Apply(end), tolerance_,
                    figure.points);
}

void PagePlayer::ClosePath() {
  if (!figures_.empty() && !figures_.back().closed) figures_.back().closed = true;
}

void PagePlayer::ClearPath() { figures_.clear(); }

void PagePlayer::Fill(bool evenOdd, uint32_t colour) {
  rings_.clear();
  for (const Figure& figure : figures_)
    if (figure.points.size() >= 3) rings_.push_back(figure.points);
  if (!rings_.empty()) {
    out_.FillRings(rings_, colour, evenOdd ? kAlternate : kWinding);
  }
  ClearPath();
}

void PagePlayer::Stroke(double widthPt, uint32_t colour) {
  uint32_t width = DeviceLength(widthPt * scale_);
  for (const Figure& figure : figures_)
    if (figure.points.size() >= 2) out_.Stroke(figure.points, figure.closed, colour, width);
  // Drawing uses up the path, so filling and stroking one outline means building it twice.
  ClearPath();
}

void PagePlayer::Text(Point2 origin, double sizePt, double angleDegrees,
                      const std::string& fontName, const std::u16string& text, uint32_t colour) {
  if (text.empty()) return;
  // Tenths of a degree, with negative angles turned positive: -90 gives -900, then 2700.
  int32_t tenths = static_cast<int32_t>(std::lround(std::fmod(angleDegrees * 10, 3600.0)));
  if (tenths < 0) tenths += 3600;
  int32_t height =
      static_cast<int32_t>(std::min<uint32_t>(DeviceLength(sizePt * scale_), 0x7FFFFFFF));
  auto font = FontDescription::Make(height, 0, tenths, tenths, fontName);
  out_.Text(font, toPage_.Apply(origin), text, colour);
}

}  // namespace tarvo::pdf
