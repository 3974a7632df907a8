#pragma once
// What the sample drawings must hold, from their sources: the hand-written
// SVG files of tests/samples/emf (millimetres, y downward), PostScript
// tests/samples/pdf/ghostscript/pages.ps and the gnuplot scripts.
#include <cmath>
#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "tests/emf/SampleDrawings.h"
#include "tests/pdf/DrawnSummary.h"

namespace tarvo::pdf::test {

constexpr double kPi = 3.14159265358979323846;

struct ExpectedText {
  std::u16string text;
  double x, y;  // baseline start, mm from the picture's top left
  double heightMm;
  double angle;      // degrees, 0..360
  uint32_t colour;   // COLORREF
  std::string face;  // empty: not checked
};

struct SourceDrawing {
  std::map<uint32_t, double> fillArea;       // mm², within 1 %
  std::map<uint32_t, double> strokeLength;   // mm, within 1 %
  std::map<uint32_t, double> strokeWidthMm;  // within 0.01 mm
  std::vector<ExpectedText> texts;           // in drawing order, within 0.1 mm
  double widthToleranceMm = 0.01;
};

/// Length of a Bezier curve of degree 2 or 3 by fine sampling.
inline double BezierLength(std::vector<MmPoint> c) {
  double length = 0;
  MmPoint previous = c.front();
  for (int i = 1; i <= 20000; ++i) {
    double t = i / 20000.0, u = 1 - t;
    MmPoint p;
    if (c.size() == 3) {
      p = {u * u * c[0].x + 2 * u * t * c[1].x + t * t * c[2].x,
           u * u * c[0].y + 2 * u * t * c[1].y + t * t * c[2].y};
    } else {
      p = {
          u * u * u * c[0].x + 3 * u * u * t * c[1].x + 3 * u * t * t * c[2].x + t * t * t * c[3].x,
          u * u * u * c[0].y + 3 * u * u * t * c[1].y + 3 * u * t * t * c[2].y +
              t * t * t * c[3].y};
    }
    length += std::hypot(p.x - previous.x, p.y - previous.y);
    previous = p;
  }
  return length;
}

inline double HalfEllipseLength(double rx, double ry) {
  double length = 0;
  for (int i = 0; i < 20000; ++i) {
    double a = kPi * i / 20000, b = kPi * (i + 1) / 20000;
    length += std::hypot(rx * (std::cos(b) - std::cos(a)), ry * (std::sin(b) - std::sin(a)));
  }
  return length;
}

// lines.svg: seven lines and a zigzag polyline.
inline SourceDrawing LinesSource() {
  double diagonal = std::hypot(90, 60);
  return {{},
          {{Hex(0x000000), 180},
           {Hex(0xff0000), 180},
           {Hex(0x00a000), 180},
           {Hex(0x0000ff), 180},
           {Hex(0xff8000), diagonal},
           {Hex(0x800080), diagonal},
           {Hex(0x808080), 50},
           {Hex(0x008080), 5 * std::hypot(15, 30)}},
          {{Hex(0x000000), 0.25},
           {Hex(0xff0000), 0.5},
           {Hex(0x00a000), 1},
           {Hex(0x0000ff), 2},
           {Hex(0xff8000), 0.7},
           {Hex(0x800080), 1.5},
           {Hex(0x808080), 0.35},
           {Hex(0x008080), 1}},
          {}};
}

// fills.svg: triangle, square (outlined 0.5 mm), star, even-odd holed square
// (outlined 0.3 mm), circle.
inline SourceDrawing FillsSource() {
  return {{{Hex(0xff0000), 50 * 45 / 2.0},
           {Hex(0x00a000), 45 * 45},
           {Hex(0x0000ff), emf::test::StarArea()},
           {Hex(0xff8000), 50 * 50 - 26 * 26},
           {Hex(0x800080), kPi * 25 * 25}},
          {{Hex(0x000000), 4 * 45 + 4 * 50 + 4 * 26}},
          {},
          {}};
}

// curves.svg: a cubic with its smooth continuation, a quadratic with its
// smooth continuation, half an ellipse, a closed filled shape outlined.
inline SourceDrawing CurvesSource() {
  double blue = BezierLength({{10, 50}, {30, 10}, {60, 10}, {80, 50}}) +
                BezierLength({{80, 50}, {100, 90}, {130, 90}, {150, 50}});
  double red = BezierLength({{10, 100}, {45, 60}, {80, 100}}) +
               BezierLength({{80, 100}, {115, 140}, {150, 100}});
  double black = BezierLength({{110, 70}, {120, 60}, {140, 60}, {150, 70}}) +
                 BezierLength({{150, 70}, {160, 80}, {160, 100}, {150, 110}}) + 40 +
                 BezierLength({{110, 110}, {100, 100}, {100, 80}, {110, 70}});
  return {{{Hex(0xffcc00), emf::test::CurveShapeArea()}},
          {{Hex(0x0000ff), blue},
           {Hex(0xff0000), red},
           {Hex(0x008000), HalfEllipseLength(20, 12)},
           {Hex(0x000000), black}},
          {{Hex(0x0000ff), 1}, {Hex(0xff0000), 0.5}, {Hex(0x008000), 0.8}, {Hex(0x000000), 0.4}},
          {}};
}

// text.svg: font sizes are millimetres; rotate(-30) turns the text
// counterclockwise on the page.
inline SourceDrawing TextSource() {
  return {{},
          {},
          {},
          {{u"Hello", 10, 25, 12, 0, Hex(0x000000), "DejaVuSans"},
           {u"図面", 110, 25, 12, 0, Hex(0xc00000), "IPAGothic"},
           {u"Hello", 20, 110, 10, 30, Hex(0x0000c0), "DejaVuSans"},
           {u"図面", 120, 80, 14, 315, Hex(0x008000), "IPAGothic"}}};
}

constexpr double kPt = 25.4 / 72;
constexpr double kA4Height = 841.89 * kPt;

// pages.ps, page 1 (PostScript y upward from the bottom of an A4 page).
inline SourceDrawing PagesPageOne() {
  return {{{Hex(0x808080), 50 * 30},
           {Hex(0xff0000), 40 * 40},
           {Hex(0x00ffff), 30 * 20},
           {Hex(0xb88a5c), 20 * 20},  // CMYK 0.2 0.4 0.6 0.1: (1 - c)(1 - k) ...
           {Hex(0x008000), 40 * 40 - 20 * 20},
           {Hex(0x800080), 40 * 40},
           {Hex(0xff8000), 30 * 30}},
          {{Hex(0x000000), 4 * 30}, {Hex(0x0000ff), 100}, {Hex(0x009900), 2 * kPi * 20}},
          {{Hex(0x000000), 1}, {Hex(0x0000ff), 0.5}, {Hex(0x009900), 0.3}},
          {{u"Hello PDF", 20, kA4Height - 200, 12 * kPt, 0, Hex(0x000000), "Helvetica"},
           {u"Rotated text", 20, kA4Height - 230, 10 * kPt, 30, Hex(0x000000), "Times-Roman"}}};
}

// Page 2 is landscape: 297 mm wide, 210 mm high.
inline SourceDrawing PagesPageTwo() {
  double height = 595.276 * kPt;
  return {{},
          {{Hex(0xff0000), 300}},
          {{Hex(0xff0000), 2}},
          {{u"Page two", 30, height - 40, 20 * kPt, 0, Hex(0x000000), "Helvetica"}}};
}

// Page 3: the image, the shading and the clip are not drawn; the clipped
// fill comes out whole.
inline SourceDrawing PagesPageThree() {
  return {{{Hex(0x0000ff), 60 * 60}},
          {},
          {},
          {{u"AAA", 20, kA4Height - 100, 10 * kPt, 0, Hex(0x000000), ""},
           {u"Page three", 20, kA4Height - 120, 12 * kPt, 0, Hex(0x000000), "Helvetica"}}};
}

// Page 1 turned by a quarter clockwise: a point (x, y) of the upright page
// lands at (H - y, x), H the upright page's height, and texts turn by -90.
inline SourceDrawing RotatedPageOne() {
  SourceDrawing drawing = PagesPageOne();
  for (ExpectedText& text : drawing.texts) {
    double x = text.x;
    text.x = kA4Height - text.y;
    text.y = x;
    text.angle = std::fmod(text.angle + 270, 360);
  }
  return drawing;
}

}  // namespace tarvo::pdf::test
