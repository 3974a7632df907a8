#include "tools/jwwview/Svg.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>
#include <sstream>

#include "tools/jwwview/Scene.h"

namespace tarvo::jwwview {
namespace {

struct Bounds {
  double minX = std::numeric_limits<double>::infinity(), minY = minX;
  double maxX = -minX, maxY = -minX;
  void Add(Point p) {
    minX = std::min(minX, p.x);
    minY = std::min(minY, p.y);
    maxX = std::max(maxX, p.x);
    maxY = std::max(maxY, p.y);
  }
  bool Empty() const { return !(minX <= maxX); }
};

Bounds SceneBounds(const Scene& scene) {
  Bounds bounds;
  for (const Element& e : scene.elements) {
    for (Point p : e.points) bounds.Add(p);
    if (e.kind == ElementKind::kLabel && !e.points.empty()) {
      const double a = e.angle * std::numbers::pi / 180.0;
      const double c = std::cos(a), s = std::sin(a);
      const Point start = e.points[0];
      bounds.Add({start.x + e.length * c, start.y + e.length * s});
      bounds.Add({start.x - e.height * s, start.y + e.height * c});
    }
  }
  return bounds;
}

std::string Number(double value) {
  char buffer[32];
  // Six significant digits are plenty for a picture and keep the file small.
  const int n = std::snprintf(buffer, sizeof buffer, "%.6g", value);
  return std::string(buffer, static_cast<size_t>(n));
}

std::string Colour(uint32_t colorRef) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", colorRef & 0xFF, (colorRef >> 8) & 0xFF,
                (colorRef >> 16) & 0xFF);
  return buffer;
}

void Escaped(std::ostream& out, const std::string& text) {
  for (unsigned char c : text) {
    switch (c) {
      case '&':
        out << "&amp;";
        break;
      case '<':
        out << "&lt;";
        break;
      case '>':
        out << "&gt;";
        break;
      case '"':
        out << "&quot;";
        break;
      default:
        if (c < 0x20 && c != '\t') break;  // not allowed in XML 1.0
        out << static_cast<char>(c);
    }
  }
}

// Outside the paper: a grey desk, so that the sheet's edge shows.
constexpr uint32_t kDeskColour = 0xD8D8D8;
constexpr uint32_t kSheetEdgeColour = 0x808080;
// A line of width 0 prints as the printer's thinnest line.
constexpr double kThinnestLine = 0.1;

class SvgWriter {
 public:
  SvgWriter(Bounds bounds, const Scene& scene) : scene_(scene) {
    if (scene.hasSheet) {
      bounds.Add({-scene.sheet.width / 2, -scene.sheet.height / 2});
      bounds.Add({scene.sheet.width / 2, scene.sheet.height / 2});
    }
    double width = bounds.Empty() ? 100.0 : bounds.maxX - bounds.minX;
    double height = bounds.Empty() ? 100.0 : bounds.maxY - bounds.minY;
    const double extent = std::max({width, height, 1e-6});
    width = std::max(width, extent / 100);
    height = std::max(height, extent / 100);
    const double margin = extent * 0.04;
    left_ = (bounds.Empty() ? 0.0 : bounds.minX) - margin;
    top_ = (bounds.Empty() ? 100.0 : bounds.maxY) + margin;
    viewWidth_ = width + 2 * margin;
    viewHeight_ = height + 2 * margin;
    const double pixels = kPictureSize / std::max(viewWidth_, viewHeight_);
    pixel_ = 1 / pixels;
    // The thinnest line stays visible: at least one pixel of the picture.
    thinnest_ = std::max(kThinnestLine, pixel_);
    markRadius_ = extent / 400;
    pictureWidth_ = viewWidth_ * pixels;
    pictureHeight_ = viewHeight_ * pixels;
  }

  // A document of the picture's size and styles; the background (desk and
  // sheet) only where asked, as a later part drawn over it must not hide
  // what the parts before it drew.
  void Start(std::ostream& out, bool background) {
    out_ = &out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << Number(pictureWidth_)
        << "\" height=\"" << Number(pictureHeight_) << "\" viewBox=\"0 0 " << Number(viewWidth_)
        << ' ' << Number(viewHeight_) << "\">\n";
    if (background) {
      out << "<rect x=\"0\" y=\"0\" width=\"" << Number(viewWidth_) << "\" height=\""
          << Number(viewHeight_) << "\" fill=\""
          << Colour(scene_.hasSheet ? kDeskColour : kBackgroundColour) << "\"/>\n";
      if (scene_.hasSheet)
        out << "<rect x=\"" << Number(X(-scene_.sheet.width / 2)) << "\" y=\""
            << Number(Y(scene_.sheet.height / 2)) << "\" width=\"" << Number(scene_.sheet.width)
            << "\" height=\"" << Number(scene_.sheet.height) << "\" fill=\""
            << Colour(kBackgroundColour) << "\" stroke=\"" << Colour(kSheetEdgeColour)
            << "\" stroke-width=\"" << Number(pixel_) << "\"/>\n";
    }
    out << "<g stroke-width=\"" << Number(thinnest_)
        << "\" stroke-linecap=\"round\" stroke-linejoin=\"round\" "
           "font-family=\"IPAGothic, 'Noto Sans CJK JP', 'MS Gothic', sans-serif\">\n";
  }
  void Finish() { *out_ << "</g>\n</svg>\n"; }

  void Add(const Element& e) {
    if (e.points.empty()) return;
    switch (e.kind) {
      case ElementKind::kStroke:
        Stroke(e);
        break;
      case ElementKind::kFill:
        Fill(e);
        break;
      case ElementKind::kLabel:
        Label(e);
        break;
      case ElementKind::kMark:
        Mark(e);
        break;
    }
  }

 private:
  void Stroke(const Element& s) {
    if (s.points.size() < 2) return;
    *out_ << (s.closed ? "<polygon" : "<polyline") << " fill=\"none\" stroke=\"" << Colour(s.colour)
          << '"';
    if (s.width > thinnest_) *out_ << " stroke-width=\"" << Number(s.width) << '"';
    *out_ << " points=\"";
    Points(s.points);
    *out_ << "\"/>\n";
  }
  void Fill(const Element& f) {
    // Outlined in its own colour: neighbouring solids then meet without a
    // seam of background between their smoothed edges. A band 1.5 pixels
    // wide covers every pixel that a shared edge of any slope crosses (a
    // pixel's corners lie at most 0.71 pixels from a line through it).
    *out_ << "<polygon fill=\"" << Colour(f.colour) << "\" stroke=\"" << Colour(f.colour)
          << "\" stroke-width=\"" << Number(1.5 * pixel_) << "\" points=\"";
    Points(f.points);
    *out_ << "\"/>\n";
  }
  void Label(const Element& l) {
    if (l.utf8.empty()) return;
    const double x = X(l.points[0].x), y = Y(l.points[0].y);
    // The picture's y runs down, so a counter-clockwise drawing angle turns the other way.
    *out_ << "<text x=\"" << Number(x) << "\" y=\"" << Number(y) << "\" font-size=\""
          << Number(l.height) << "\" fill=\"" << Colour(l.colour) << '"';
    if (l.angle != 0)
      *out_ << " transform=\"rotate(" << Number(-l.angle) << ' ' << Number(x) << ' ' << Number(y)
            << ")\"";
    if (l.length > 0)
      *out_ << " textLength=\"" << Number(l.length) << "\" lengthAdjust=\"spacingAndGlyphs\"";
    *out_ << '>';
    Escaped(*out_, l.utf8);
    *out_ << "</text>\n";
  }
  void Mark(const Element& m) {
    *out_ << "<circle cx=\"" << Number(X(m.points[0].x)) << "\" cy=\"" << Number(Y(m.points[0].y))
          << "\" r=\"" << Number(markRadius_) << "\" fill=\"" << Colour(m.colour) << "\"/>\n";
  }

  double X(double x) const { return x - left_; }
  double Y(double y) const { return top_ - y; }
  void Points(const std::vector<Point>& points) {
    for (size_t k = 0; k < points.size(); ++k) {
      if (k > 0) *out_ << ' ';
      *out_ << Number(X(points[k].x)) << ',' << Number(Y(points[k].y));
    }
  }

  const Scene& scene_;
  std::ostream* out_ = nullptr;
  double left_ = 0, top_ = 0, viewWidth_ = 0, viewHeight_ = 0, markRadius_ = 0;
  double pictureWidth_ = 0, pictureHeight_ = 0, pixel_ = 0, thinnest_ = 0;
};

}  // namespace

void WriteSvg(std::ostream& out, const jww::JwwDocument& document) {
  const Scene scene = BuildScene(document);
  SvgWriter writer(SceneBounds(scene), scene);
  writer.Start(out, true);
  for (const Element& element : scene.elements) writer.Add(element);
  writer.Finish();
}

bool WriteSvgParts(const jww::JwwDocument& document, size_t elementsPerPart,
                   const std::function<bool(const std::string& part)>& draw) {
  const Scene scene = BuildScene(document);
  SvgWriter writer(SceneBounds(scene), scene);
  const size_t perPart = std::max<size_t>(elementsPerPart, 1);
  std::ostringstream out;
  std::string part;
  size_t next = 0;
  do {
    // One buffer for every part: a picture of millions of elements is never
    // held whole.
    part.clear();
    out.str(std::move(part));
    writer.Start(out, next == 0);
    const size_t end = std::min(scene.elements.size(), next + perPart);
    for (; next < end; ++next) writer.Add(scene.elements[next]);
    writer.Finish();
    part = std::move(out).str();
    if (!draw(part)) return false;
  } while (next < scene.elements.size());
  return true;
}

}  // namespace tarvo::jwwview
