#pragma once
// The entity records of a JWW drawing, named by their class names in the
// file. Plain values: copies copy every field, strings by value.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace tarvo::jww {

/// The attribute group every entity carries.
struct EntityAttributes {
  uint32_t group = 0;
  uint8_t lineType = 1;    // 100 marks a point with a code (CDataTen)
  uint16_t penColour = 2;  // 0-9 standard, 100-356 extended; 10 on a solid: own colour
  uint16_t penWidth = 0;
  uint16_t layer = 0;
  uint16_t layerGroup = 0;
  uint16_t flags = 0;

  friend bool operator==(const EntityAttributes&, const EntityAttributes&) = default;
};

/// Line type that gives a point its code, angle and scale.
inline constexpr uint8_t kPointWithCode = 100;
/// Pen colour number by which a solid carries its own colour.
inline constexpr uint16_t kSolidOwnColour = 10;

/// Kind codes, as stored in the drawing-order list.
enum EntityKind : int32_t {
  kLine = 1,
  kArc = 2,
  kPoint = 3,
  kText = 4,
  kSolid = 5,
  kDimension = 6,
  kBlockInsert = 7,
};

/// Straight line. Its attributes come last, unlike every other record.
struct CDataSen {
  double startX = 0.0, startY = 0.0;
  double endX = 50.0, endY = 50.0;
  EntityAttributes attributes;

  CDataSen() = default;
  CDataSen(const EntityAttributes& attributes, double startX, double startY, double endX,
           double endY)
      : startX(startX), startY(startY), endX(endX), endY(endY), attributes(attributes) {}
  friend bool operator==(const CDataSen&, const CDataSen&) = default;
};

/// Circle, arc or elliptic arc.
struct CDataEnko {
  EntityAttributes attributes;
  double centreX = 0.0, centreY = 0.0;
  double radius = 50.0;
  double startAngle = 0.0;
  double arcAngle = 60.0;
  double tiltAngle = 0.0;
  double flatness = 0.0;
  uint32_t fullCircle = 1;

  CDataEnko() = default;
  CDataEnko(const EntityAttributes& attributes, double centreX, double centreY, double radius,
            double startAngle, double arcAngle, double tiltAngle, double flatness,
            uint32_t fullCircle)
      : attributes(attributes),
        centreX(centreX),
        centreY(centreY),
        radius(radius),
        startAngle(startAngle),
        arcAngle(arcAngle),
        tiltAngle(tiltAngle),
        flatness(flatness),
        fullCircle(fullCircle) {}
  friend bool operator==(const CDataEnko&, const CDataEnko&) = default;
};

/// Point; code, angle and scale count only with line type 100.
struct CDataTen {
  EntityAttributes attributes;
  double x = 100.0, y = 100.0;
  uint32_t temporary = 0;
  uint32_t code = 0;
  double angle = 0.0;
  double scale = 0.0;

  CDataTen() = default;
  CDataTen(const EntityAttributes& attributes, double x, double y, uint32_t temporary,
           uint32_t code, double angle, double scale)
      : attributes(attributes),
        x(x),
        y(y),
        temporary(temporary),
        code(code),
        angle(angle),
        scale(scale) {}
  friend bool operator==(const CDataTen&, const CDataTen&) = default;
};

/// Text.
struct CDataMoji {
  EntityAttributes attributes;
  double startX = 50.0, startY = 50.0;
  double endX = 100.0, endY = 100.0;
  uint32_t textType = 0;
  double width = 0.0;
  double height = 0.0;
  double spacing = 0.0;
  double angle = 0.0;
  std::string fontName;
  std::string text = "test";

  CDataMoji() = default;
  CDataMoji(const EntityAttributes& attributes, double startX, double startY, double endX,
            double endY, uint32_t textType, double width, double height, double spacing,
            double angle, std::string fontName, std::string text)
      : attributes(attributes),
        startX(startX),
        startY(startY),
        endX(endX),
        endY(endY),
        textType(textType),
        width(width),
        height(height),
        spacing(spacing),
        angle(angle),
        fontName(std::move(fontName)),
        text(std::move(text)) {}
  friend bool operator==(const CDataMoji&, const CDataMoji&) = default;
};

/// Filled quadrilateral; a triangle repeats one corner. The colour counts only
/// with pen colour 10.
struct CDataSolid {
  EntityAttributes attributes;
  double p1X = 0.0, p1Y = 0.0, p2X = 0.0, p2Y = 0.0;
  double p3X = 0.0, p3Y = 0.0, p4X = 0.0, p4Y = 0.0;
  uint32_t colour = 0;  // COLORREF 0x00BBGGRR

  CDataSolid() = default;
  CDataSolid(const EntityAttributes& attributes, double p1X, double p1Y, double p2X, double p2Y,
             double p3X, double p3Y, double p4X, double p4Y, uint32_t colour)
      : attributes(attributes),
        p1X(p1X),
        p1Y(p1Y),
        p2X(p2X),
        p2Y(p2Y),
        p3X(p3X),
        p3Y(p3Y),
        p4X(p4X),
        p4Y(p4Y),
        colour(colour) {}
  friend bool operator==(const CDataSolid&, const CDataSolid&) = default;
};

/// Dimension, built of complete sub-records.
struct CDataSunpou {
  EntityAttributes attributes;
  CDataSen line;
  CDataMoji text;
  uint16_t sxfMode = 0;
  CDataSen extensionLine1, extensionLine2;
  CDataTen point1, point2, point3, point4;

  friend bool operator==(const CDataSunpou&, const CDataSunpou&) = default;
};

/// Block insertion.
struct CDataBlock {
  EntityAttributes attributes;
  double x = 0.0, y = 0.0;
  double scaleX = 0.0, scaleY = 0.0;
  double angle = 0.0;
  uint32_t blockNumber = 0;

  CDataBlock() = default;
  CDataBlock(const EntityAttributes& attributes, double x, double y, double scaleX, double scaleY,
             double angle, uint32_t blockNumber)
      : attributes(attributes),
        x(x),
        y(y),
        scaleX(scaleX),
        scaleY(scaleY),
        angle(angle),
        blockNumber(blockNumber) {}
  friend bool operator==(const CDataBlock&, const CDataBlock&) = default;
};

/// The row of the entity kind table for a record type (below EntitySet).
template <class Record>
struct EntityClass;

/// Position of an entity in the list of its kind.
struct DrawOrderEntry {
  int32_t kind;
  int32_t index;
  friend bool operator==(const DrawOrderEntry&, const DrawOrderEntry&) = default;
};

/// The eight lists of a drawing (and of every block definition).
struct EntitySet {
  std::vector<CDataSen> lines;
  std::vector<CDataEnko> arcs;
  std::vector<CDataMoji> texts;
  std::vector<CDataTen> points;
  std::vector<CDataSolid> solids;
  std::vector<CDataSunpou> dimensions;
  std::vector<CDataBlock> blockInserts;
  std::vector<DrawOrderEntry> drawOrder;

  /// The append step: a copy of the record at the end of its list, and its
  /// place at the end of the drawing order.
  template <class Record>
  void Append(const Record& record) {
    std::vector<Record>& list = this->*EntityClass<Record>::kList;
    list.push_back(record);
    drawOrder.push_back({EntityClass<Record>::kKind, static_cast<int32_t>(list.size() - 1)});
  }

  /// Room for `more` records of the kind beyond those held, in its list and
  /// in the drawing order, so that a call that knows its count (the
  /// triangles of a fill) grows each list once instead of doubling past it.
  template <class Record>
  void Reserve(size_t more) {
    Grow(this->*EntityClass<Record>::kList, more);
    Grow(drawOrder, more);
  }

  /// Calls visit with the list that holds records of the kind; false for a
  /// kind no list holds.
  template <class Visit>
  bool VisitList(int32_t kind, Visit&& visit) const;

  friend bool operator==(const EntitySet&, const EntitySet&) = default;

 private:
  // Exactly the room asked for when it is more than half the list again;
  // otherwise the usual geometric growth, so that many small calls stay
  // amortised.
  template <class Item>
  static void Grow(std::vector<Item>& list, size_t more) {
    if (more <= list.capacity() - list.size()) return;
    list.reserve(std::max(list.size() + more, list.capacity() + list.capacity() / 2));
  }
};

// The entity kind table, one row per kind: its record, kind code, class name
// in the file and list in an EntitySet. The append step, the writer and the
// decoder all find a kind's list and class here.
template <>
struct EntityClass<CDataSen> {
  static constexpr EntityKind kKind = kLine;
  static constexpr std::string_view kName = "CDataSen";
  static constexpr auto kList = &EntitySet::lines;
};
template <>
struct EntityClass<CDataEnko> {
  static constexpr EntityKind kKind = kArc;
  static constexpr std::string_view kName = "CDataEnko";
  static constexpr auto kList = &EntitySet::arcs;
};
template <>
struct EntityClass<CDataTen> {
  static constexpr EntityKind kKind = kPoint;
  static constexpr std::string_view kName = "CDataTen";
  static constexpr auto kList = &EntitySet::points;
};
template <>
struct EntityClass<CDataMoji> {
  static constexpr EntityKind kKind = kText;
  static constexpr std::string_view kName = "CDataMoji";
  static constexpr auto kList = &EntitySet::texts;
};
template <>
struct EntityClass<CDataSolid> {
  static constexpr EntityKind kKind = kSolid;
  static constexpr std::string_view kName = "CDataSolid";
  static constexpr auto kList = &EntitySet::solids;
};
template <>
struct EntityClass<CDataSunpou> {
  static constexpr EntityKind kKind = kDimension;
  static constexpr std::string_view kName = "CDataSunpou";
  static constexpr auto kList = &EntitySet::dimensions;
};
template <>
struct EntityClass<CDataBlock> {
  static constexpr EntityKind kKind = kBlockInsert;
  static constexpr std::string_view kName = "CDataBlock";
  static constexpr auto kList = &EntitySet::blockInserts;
};

/// The class name of block definitions, which have no kind and no list.
inline constexpr std::string_view kBlockDefinitionClass = "CDataList";

template <class... Records>
struct RecordTypes {};
/// Every entity record, in kind-code order.
using EntityRecords =
    RecordTypes<CDataSen, CDataEnko, CDataTen, CDataMoji, CDataSolid, CDataSunpou, CDataBlock>;
inline constexpr size_t kEntityKinds = 7;

/// Calls visit(std::type_identity<Record>{}) for the record of the kind;
/// false for a kind that no list holds.
template <class Visit>
constexpr bool VisitKind(int32_t kind, Visit&& visit) {
  return [&]<class... Records>(RecordTypes<Records...>) {
    return ((kind == EntityClass<Records>::kKind && (visit(std::type_identity<Records>{}), true)) ||
            ...);
  }(EntityRecords{});
}

/// The kind whose class the file names; 0 for a name of no entity kind.
constexpr int32_t KindOfClass(std::string_view name) {
  return [&]<class... Records>(RecordTypes<Records...>) {
    int32_t kind = 0;
    ((EntityClass<Records>::kName == name && (kind = EntityClass<Records>::kKind, true)) || ...);
    return kind;
  }(EntityRecords{});
}

// The kind codes count from 1 in the order of EntityRecords, so a kind code
// less one indexes a table over the kinds.
static_assert([]<class... Records>(RecordTypes<Records...>) {
  int32_t expected = 0;
  return sizeof...(Records) == kEntityKinds && ((EntityClass<Records>::kKind == ++expected) && ...);
}(EntityRecords{}));

template <class Visit>
bool EntitySet::VisitList(int32_t kind, Visit&& visit) const {
  return VisitKind(kind, [&]<class Record>(std::type_identity<Record>) {
    visit(this->*EntityClass<Record>::kList);
  });
}

/// Block definition, held in the document's blockDefinitions.
struct CDataList {
  EntityAttributes attributes;
  uint32_t numberSlot = 0;  // position in the document's blockNumbers
  uint32_t referenced = 0;
  uint32_t timeStamp = 0;
  std::string name;
  EntitySet entities;

  friend bool operator==(const CDataList&, const CDataList&) = default;
};

}  // namespace tarvo::jww
