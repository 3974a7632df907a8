#pragma once
// What each sample metafile shows, taken from its source drawing
// (tests/samples/emf/*.svg, fig2dev/shapes.fig, gnuplot/plot.gp) and from
// what the samples' README says each producer writes.
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace tarvo::emf::test {

/// A COLORREF from the "#rrggbb" hex of a drawing.
constexpr uint32_t Hex(uint32_t rgb) {
  return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

struct Extent {
  double width, height;  // mm; NaN where the producer loses part of the drawing
  double tolerance = 0.1;
};

/// A filled area in mm² and how far it may be off (0: 1 %).
struct Area {
  double value;
  double tolerance = 0;
  Area(double value) : value(value) {}  // NOLINT: the usual case reads as a number
  Area(double value, double tolerance) : value(value), tolerance(tolerance) {}
  double Tolerance() const { return tolerance > 0 ? tolerance : value * 0.01; }
};

// LibreOffice puts stroke outlines on its 0.01 mm grid: a thin stroke comes
// out up to 0.025 mm wider along its length.
inline Area Stroke(double length, double width) { return {length * width, length * 0.025}; }

struct SampleDrawing {
  const char* file;
  std::set<uint32_t> colours;         // every colour that draws something
  std::vector<std::u16string> texts;  // in drawing order
  std::optional<size_t> lines;        // line records (outlines); none where curves are flattened
  std::optional<Extent> extent;       // of everything drawn (texts: baseline starts)
  std::map<uint32_t, Area> fillArea;  // mm² per fill colour, where the source gives it
  bool filled = false;                // has filled areas of more than four corners
};

inline void PrintTo(const SampleDrawing& c, std::ostream* os) { *os << c.file; }

inline const std::set<uint32_t> kLineColours = {Hex(0x000000), Hex(0xff0000), Hex(0x00a000),
                                                Hex(0x0000ff), Hex(0xff8000), Hex(0x800080),
                                                Hex(0x808080), Hex(0x008080)};
inline const std::set<uint32_t> kFillColours = {Hex(0xff0000), Hex(0x00a000), Hex(0x000000),
                                                Hex(0x0000ff), Hex(0xff8000), Hex(0x800080)};
inline const std::set<uint32_t> kCurveColours = {Hex(0x0000ff), Hex(0xff0000), Hex(0x008000),
                                                 Hex(0xffcc00), Hex(0x000000)};
inline const std::set<uint32_t> kTextColours = {Hex(0x000000), Hex(0xc00000), Hex(0x0000c0),
                                                Hex(0x008000)};

// The star of fills.svg, for its area.
inline const double kStar[][2] = {
    {165.0, 10.0}, {169.3, 26.6}, {181.2, 14.4}, {176.7, 30.8}, {193.1, 26.2}, {180.9, 38.2},
    {197.5, 42.5}, {180.9, 46.8}, {193.1, 58.7}, {176.7, 54.2}, {181.2, 70.6}, {169.3, 58.4},
    {165.0, 75.0}, {160.7, 58.4}, {148.8, 70.6}, {153.3, 54.2}, {136.9, 58.8}, {149.1, 46.8},
    {132.5, 42.5}, {149.1, 38.2}, {136.9, 26.2}, {153.3, 30.8}, {148.8, 14.4}, {160.7, 26.6}};

inline double StarArea() {
  double twice = 0;
  size_t n = sizeof kStar / sizeof kStar[0];
  for (size_t i = 0; i < n; ++i) {
    const double* a = kStar[i];
    const double* b = kStar[(i + 1) % n];
    twice += a[0] * b[1] - b[0] * a[1];
  }
  return std::fabs(twice) / 2;
}

// The closed curve of curves.svg (three cubics and a line), by its outline.
inline double CurveShapeArea() {
  const double segments[3][4][2] = {{{110, 70}, {120, 60}, {140, 60}, {150, 70}},
                                    {{150, 70}, {160, 80}, {160, 100}, {150, 110}},
                                    {{110, 110}, {100, 100}, {100, 80}, {110, 70}}};
  std::vector<std::pair<double, double>> outline;
  for (int s = 0; s < 3; ++s) {
    if (s == 2) outline.push_back({110, 110});  // the straight line from (150, 110)
    for (int i = 0; i <= 4000; ++i) {
      double t = i / 4000.0, u = 1 - t;
      const auto& c = segments[s];
      outline.push_back({u * u * u * c[0][0] + 3 * u * u * t * c[1][0] + 3 * u * t * t * c[2][0] +
                             t * t * t * c[3][0],
                         u * u * u * c[0][1] + 3 * u * u * t * c[1][1] + 3 * u * t * t * c[2][1] +
                             t * t * t * c[3][1]});
    }
  }
  double twice = 0;
  for (size_t i = 0; i < outline.size(); ++i) {
    const auto& a = outline[i];
    const auto& b = outline[(i + 1) % outline.size()];
    twice += a.first * b.second - b.first * a.second;
  }
  return std::fabs(twice) / 2;
}

constexpr double kPi = 3.14159265358979323846;
// shapes.fig works in 1/1200 inch.
constexpr double kFigMm = 25.4 / 1200;

// Extents: lines.svg spans x 10..190 and y 10..110 along the stroke centres;
// LibreOffice outlines wide strokes, which adds the half widths at the
// extreme ends (the 0.7 mm and 1.5 mm diagonals, the 0.25 mm top line).
// fills.svg spans 10..197.5 x 10..130 (plus the 0.3 mm stroke of the holed
// square when outlined); curves.svg 10..180 x 20..120 (plus the 1 mm and
// 0.5 mm strokes at their extremes); text.svg has its baselines start at
// x 10..120, y 25..110; shapes.fig spans 1200..6000 x 1200..8000.
inline const std::vector<SampleDrawing>& SampleDrawings() {
  static const std::vector<SampleDrawing> samples = {
      {"inkscape/lines.emf", kLineColours, {}, 12, Extent{180, 100}, {}},
      {"libreoffice/lines.emf",
       kLineColours,
       {},
       0,
       Extent{180.610, 100.749},
       // The straight strokes, outlined: length x width per colour.
       {{Hex(0x000000), Stroke(180, 0.25)},
        {Hex(0xff0000), Stroke(180, 0.5)},
        {Hex(0x00a000), Stroke(180, 1.0)},
        {Hex(0x0000ff), Stroke(180, 2.0)},
        {Hex(0xff8000), Stroke(std::hypot(90, 60), 0.7)},
        {Hex(0x800080), Stroke(std::hypot(90, 60), 1.5)},
        {Hex(0x808080), Stroke(50, 0.35)}},
       true},
      {"libreoffice/lines_hairline.emf", kLineColours, {}, 12, Extent{180, 100}, {}},
      // The strokes of the square and of both rings of the holed square.
      {"inkscape/fills.emf",
       kFillColours,
       {},
       12,
       Extent{187.5, 120},
       {{Hex(0xff0000), 50 * 45 / 2.0},
        {Hex(0x00a000), 45 * 45},
        {Hex(0x0000ff), StarArea()},
        {Hex(0xff8000), 50 * 50 - 26 * 26},
        {Hex(0x800080), kPi * 25 * 25}},
       true},
      // LibreOffice rounds its reference device to whole pixels (705 px for
      // 186.42 mm where its 96 dpi viewport means 186.53 mm); mapped through
      // the reference device, as GDI maps it, the picture comes out 0.06 % small.
      {"libreoffice/fills.emf",
       kFillColours,
       {},
       0,
       Extent{187.65, 120.15, 0.15},
       {{Hex(0xff0000), 50 * 45 / 2.0},
        {Hex(0x00a000), 45 * 45},
        {Hex(0x0000ff), StarArea()},
        {Hex(0xff8000), 50 * 50 - 26 * 26},
        {Hex(0x800080), kPi * 25 * 25},
        // Outlined strokes: 0.5 mm round the square, 0.3 mm round both rings.
        {Hex(0x000000),
         {(45.5 * 45.5 - 44.5 * 44.5) + (50.3 * 50.3 - 49.7 * 49.7) + (26.3 * 26.3 - 25.7 * 25.7),
          (180 + 200 + 104) * 0.025}}},
       true},
      {"inkscape/curves.emf",
       kCurveColours,
       {},
       std::nullopt,
       Extent{170, 100},
       {{Hex(0xffcc00), CurveShapeArea()}},
       true},
      // LibreOffice drops the smooth quadratic (T) half of the red curve, which
      // holds the lowest point of the drawing.
      {"libreoffice/curves.emf",
       kCurveColours,
       {},
       std::nullopt,
       Extent{170.847, NAN},
       {{Hex(0xffcc00), CurveShapeArea()}},
       true},
      {"inkscape/text.emf",
       kTextColours,
       {u"Hello", u"図面", u"Hello", u"図面"},
       0,
       Extent{110, 85},
       {}},
      {"libreoffice/text.emf",
       kTextColours,
       {u"Hello", u"図面", u"Hello", u"図面"},
       0,
       Extent{110, 85},
       {}},
      {"inkscape/text_as_paths.emf", kTextColours, {}, 0, std::nullopt, {}, true},
      // FIG colours 4 red, 0 black, 1 blue, 2 green.
      {"fig2dev/shapes.emf",
       {Hex(0xff0000), Hex(0x000000), Hex(0x0000ff), Hex(0x00ff00)},
       {u"Hello"},
       std::nullopt,
       Extent{4800 * kFigMm, 6800 * kFigMm},
       {{Hex(0x0000ff), 2400 * 1800 / 2.0 * kFigMm * kFigMm},
        {Hex(0x00ff00), kPi * 900 * 900 * kFigMm * kFigMm}},
       true},
      // gnuplot's default tics (y -1..1 by 0.2, x 0..10 by 2, "% h"), the key
      // entries and the title.
      {"gnuplot/plot.emf",
       {},
       {u"-1",   u"-0.8", u"-0.6", u"-0.4",   u"-0.2",   u" 0",   u" 0.2",
        u" 0.4", u" 0.6", u" 0.8", u" 1",     u" 0",     u" 2",   u" 4",
        u" 6",   u" 8",   u" 10",  u"sin(x)", u"cos(x)", u"x/10", u"Hello 図面"},
       std::nullopt,
       std::nullopt,
       {},
       true},
  };
  return samples;
}

inline std::string SampleName(const SampleDrawing& sample) {
  std::string name;
  for (const char* p = sample.file; *p; ++p)
    name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return name;
}

}  // namespace tarvo::emf::test
