/*
 * Flattens a drawing into one list of picture elements. BuildScene hands the document to a
 * SceneBuilder, which indexes the block definitions by number and then walks the entities in draw
 * order. Simple entities are appended to the scene through Push, while a block insertion walks its
 * definition's entities with a Placement combined from the outer one and its own. Elements are
 * therefore stored in the order they are to be painted, already in drawing coordinates. An entity
 * with a coordinate that is not finite is left out.
 */
#include "tools/jwwview/Scene.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>
#include <type_traits>
#include <unordered_map>

#include "tools/jwwview/TextEncoding.h"

namespace tarvo::jwwview {
namespace {

using namespace tarvo::jww;

constexpr double kDefaultTextHeight = 2.5;

/// Where block contents go: point = origin + rotate(angle) * scale * p.
struct Placement {
  double originX = 0, originY = 0, scaleX = 1, scaleY = 1, cosA = 1, sinA = 0;
  // The rotation of cosA and sinA again, in degrees, because labels carry their angle that way.
  double angleDegrees = 0;

  Point Apply(double x, double y) const {
    const double sx = x * scaleX, sy = y * scaleY;
    return {originX + sx * cosA - sy * sinA, originY + sx * sinA + sy * cosA};
  }
  // Scales multiply and angles (radians) add. With this origin at (10, 0) and scale 2, an
  // insertion at (5, 0) with scale 3 gets origin (20, 0) and scale 6.
  Placement Then(const CDataBlock& insert) const {
    // The insertion, expressed in this placement's frame.
    Placement inner;
    const Point origin = Apply(insert.x, insert.y);
    inner.originX = origin.x;
    inner.originY = origin.y;
    inner.scaleX = scaleX * insert.scaleX;
    inner.scaleY = scaleY * insert.scaleY;
    const double angle = std::atan2(sinA, cosA) + insert.angle;
    inner.cosA = std::cos(angle);
    inner.sinA = std::sin(angle);
    inner.angleDegrees = angle * 180.0 / std::numbers::pi;
    return inner;
  }
};

bool Finite(std::initializer_list<double> values) {
  return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

class SceneBuilder {
 public:
  explicit SceneBuilder(const JwwDocument& document) : document_(document) {
    for (size_t k = 0; k < document.blockDefinitions.size(); ++k) {
      // A slot outside the number table leaves its definition unreachable. emplace keeps the entry
      // already there, so a repeated number does not replace the earlier definition.
      const uint32_t slot = document.blockDefinitions[k].numberSlot;
      if (slot < document.blockNumbers.size()) blocks_.emplace(document.blockNumbers[slot], k);
    }
  }

  // Moves the scene out, so a builder serves for one call.
  Scene Build() {
    scene_.hasSheet = SheetOfSize(document_.header.sheetSize, scene_.sheet);
    AddSet(document_.entities, Placement(), 0);
    return std::move(scene_);
  }

 private:
  void AddSet(const EntitySet& set, const Placement& at, int depth) {
    for (const DrawOrderEntry& entry : set.drawOrder) {
      // The count runs over the whole walk, not per set. Once it is past the limit, the enclosing
      // AddSet calls also stop at their next entry, so the walk unwinds quickly and keeps what it
      // has gathered.
      if (++visits_ > kMaxElements) {
        scene_.truncated = true;
        return;
      }
      const size_t i = static_cast<size_t>(entry.index);
      set.VisitList(entry.kind, [&](const auto& list) {
        if (i >= list.size()) return;
        // The lambda is compiled for every list type, and only block insertions have an Add that
        // takes a depth; a plain if would not compile.
        if constexpr (std::is_same_v<decltype(list[i]), const CDataBlock&>)
          Add(list[i], at, depth);
        else
          Add(list[i], at);
      });
    }
  }

  // The reference holds only until the next Push, which may move the vector's storage.
  Element& Push(ElementKind kind, uint32_t colour) {
    Element& e = scene_.elements.emplace_back();
    e.kind = kind;
    e.colour = colour;
    return e;
  }

  uint32_t Colour(const EntityAttributes& a) const {
    return PenColour(document_.header, a.penColour);
  }

  // The pen width as the driver writes it: whole millimetres on the paper,
  // scaled with the block that places the entity.
  static double Width(const EntityAttributes& a, const Placement& at) {
    // The geometric mean of both scales: 2 by 8 widens the pen 4 times. fabs keeps mirrored
    // blocks, whose scale is negative, from giving NaN.
    return a.penWidth * std::sqrt(std::fabs(at.scaleX * at.scaleY));
  }

  void Add(const CDataSen& r, const Placement& at) {
    if (!Finite({r.startX, r.startY, r.endX, r.endY})) return;
    Element& e = Push(ElementKind::kStroke, Colour(r.attributes));
    e.points = {at.Apply(r.startX, r.startY), at.Apply(r.endX, r.endY)};
    e.width = Width(r.attributes, at);
  }

  void Add(const CDataEnko& r, const Placement& at) {
    std::vector<Point> points = ArcPoints(r);
    if (points.empty()) return;
    // Placed after the curve is cut into points, so an unevenly scaled or mirrored block needs no
    // ellipse arithmetic of its own.
    for (Point& p : points) p = at.Apply(p.x, p.y);
    Element& e = Push(ElementKind::kStroke, Colour(r.attributes));
    e.points = std::move(points);
    e.closed = r.fullCircle != 0;
    e.width = Width(r.attributes, at);
  }

  void Add(const CDataMoji& r, const Placement& at) {
    double height = r.height;
    // Written as a negation so that NaN also falls back to the header's height for the text type.
    // Types count from 1, the table from 0.
    if (!(height > 0) || !std::isfinite(height)) {
      const uint32_t type = r.textType;
      height = type >= 1 && type <= kTextTypes ? document_.header.textTypeHeight[type - 1]
                                               : kDefaultTextHeight;
    }
    // The height is checked again here because the header's own value may not be finite.
    if (!Finite({r.startX, r.startY, r.endX, r.endY, r.angle, height})) return;
    const Point start = at.Apply(r.startX, r.startY);
    const Point end = at.Apply(r.endX, r.endY);
    // Measured between the placed points, so the block's scale is already in it.
    const double length = std::hypot(end.x - start.x, end.y - start.y);
    Element& e = Push(ElementKind::kLabel, Colour(r.attributes));
    e.points = {start};
    e.angle = r.angle + at.angleDegrees;
    e.height = height * std::fabs(at.scaleY);
    e.length = length;
    e.utf8 = Cp932ToUtf8(r.text);
  }

  void Add(const CDataTen& r, const Placement& at) {
    if (!Finite({r.x, r.y})) return;
    Push(ElementKind::kMark, Colour(r.attributes)).points = {at.Apply(r.x, r.y)};
  }

  void Add(const CDataSolid& r, const Placement& at) {
    if (!Finite({r.p1X, r.p1Y, r.p2X, r.p2Y, r.p3X, r.p3Y, r.p4X, r.p4Y})) return;
    // A solid's own colour bypasses PenColour, so a white solid stays white where a white pen
    // turns black.
    const uint32_t colour =
        r.attributes.penColour == kSolidOwnColour ? r.colour : Colour(r.attributes);
    Push(ElementKind::kFill, colour).points = {at.Apply(r.p1X, r.p1Y), at.Apply(r.p2X, r.p2Y),
                                               at.Apply(r.p3X, r.p3Y), at.Apply(r.p4X, r.p4Y)};
  }

  // One visit can thus yield up to four elements, so the scene may hold more elements than
  // entities visited.
  void Add(const CDataSunpou& r, const Placement& at) {
    Add(r.line, at);
    Add(r.text, at);
    if (document_.header.version >= kExtendedTablesVersion) {
      Add(r.extensionLine1, at);
      Add(r.extensionLine2, at);
    }
  }

  void Add(const CDataBlock& r, const Placement& at, int depth) {
    // The depth limit also ends a definition that inserts itself. Insertions at depths 0 to 7 are
    // followed; one at depth 8 draws nothing, like one whose number has no definition.
    if (depth >= kMaxBlockDepth || !Finite({r.x, r.y, r.scaleX, r.scaleY, r.angle})) return;
    const auto found = blocks_.find(r.blockNumber);  // the first definition of that number
    if (found != blocks_.end())
      AddSet(document_.blockDefinitions[found->second].entities, at.Then(r), depth + 1);
  }

  // Held by reference: the document must outlive the builder.
  const JwwDocument& document_;
  std::unordered_map<uint32_t, size_t> blocks_;  // block number -> definition
  size_t visits_ = 0;                            // entities visited, blocks included
  Scene scene_;
};

}  // namespace

uint32_t PenColour(const JwwHeader& header, uint16_t penColour) {
  // The table has two usable ranges; numbers between or beyond them give black and never index it.
  const bool standard = penColour < kStandardColours;
  const bool extended = penColour >= kFirstExtendedColour && penColour < kColourSlots;
  const uint32_t colour = standard || extended ? header.screenColour[penColour] : 0x000000;
  // Pens in the background's colour are the contrast colour of a CAD screen:
  // black and white host pens both become pen 108 (white), which on the
  // picture's white page must show as black.
  return colour == kBackgroundColour ? 0x000000 : colour;
}

bool SheetOfSize(uint32_t sheetSize, Sheet& sheet) {
  // Millimetres, long side first.
  static constexpr Sheet kSheets[] = {{1189, 841}, {841, 594}, {594, 420}, {420, 297}, {297, 210}};
  // Codes 5 to 7 and those above 8 return false and leave sheet as it was.
  if (sheetSize < std::size(kSheets)) {
    sheet = kSheets[sheetSize];
    return true;
  }
  if (sheetSize == 8) {  // 2A: twice A0
    sheet = {1682, 1189};
    return true;
  }
  return false;
}

std::vector<Point> ArcPoints(const CDataEnko& arc) {
  if (!Finite({arc.centreX, arc.centreY, arc.radius, arc.startAngle, arc.arcAngle, arc.tiltAngle,
               arc.flatness}))
    return {};
  constexpr double kTurn = 2 * std::numbers::pi;
  const bool full = arc.fullCircle != 0;
  const double start = full ? 0.0 : arc.startAngle;
  // Limited to one turn either way; the sign keeps the direction of drawing.
  const double sweep = full ? kTurn : std::clamp(arc.arcAngle, -kTurn, kTurn);
  // 96 segments to a full turn: a quarter arc gets 24 segments and 25 points, a full circle 96
  // points. The minimum of 4 keeps very short arcs from collapsing to no segments, which would
  // divide by zero below.
  const int segments =
      std::clamp(static_cast<int>(std::ceil(std::fabs(sweep) / kTurn * 96)), 4, 96);
  const double cosT = std::cos(arc.tiltAngle), sinT = std::sin(arc.tiltAngle);
  std::vector<Point> points;
  points.reserve(static_cast<size_t>(segments) + 1);
  const int last = full ? segments - 1 : segments;  // a closed stroke needs no repeated point
  for (int k = 0; k <= last; ++k) {
    // t is the ellipse's parameter, not the direction seen from the centre: with radius 10 and
    // flatness 0.5, t = 45 degrees gives (7.07, 3.54), which lies at about 26.6 degrees.
    const double t = start + sweep * k / segments;
    // Ellipse in its own frame (flatness = minor / major), then tilted.
    const double ex = arc.radius * std::cos(t);
    const double ey = arc.radius * arc.flatness * std::sin(t);
    points.push_back({arc.centreX + ex * cosT - ey * sinT, arc.centreY + ex * sinT + ey * cosT});
  }
  return points;
}

Scene BuildScene(const JwwDocument& document) { return SceneBuilder(document).Build(); }

}  // namespace tarvo::jwwview
