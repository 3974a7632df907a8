/*
 * Prints a decoded drawing either as lines of text or as one JSON object. Both forms walk the draw
 * order, whose entries name a kind and an index; VisitList turns the kind into the matching record
 * list, and overloads on the record type write the fields. Block definitions hold an entity set of
 * their own, so the same routines serve the drawing and its blocks. Strings in the drawing are
 * converted from CP932 to UTF-8 on the way out. The JSON is streamed as it is produced, with
 * commas and brackets placed by the calling functions.
 */
#include "tools/jwwview/Dump.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "tools/jwwview/TextEncoding.h"

namespace tarvo::jwwview {
namespace {

using namespace tarvo::jww;

/// Shortest text that reads back as the same double.
std::string Exact(double value) {
  // The longest shortest form of a double, such as -1.7976931348623157e+308, has 24 characters, so
  // the buffer suffices and the error code need not be asked. to_chars writes no closing zero; the
  // end comes from the returned pointer.
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// These names also become the "kind" values of the JSON, so a change here reaches its readers. An
// unlisted kind still gets a name.
const char* KindName(int32_t kind) {
  switch (kind) {
    case kLine:
      return "line";
    case kArc:
      return "arc";
    case kPoint:
      return "point";
    case kText:
      return "text";
    case kSolid:
      return "solid";
    case kDimension:
      return "dimension";
    case kBlockInsert:
      return "block";
    default:
      return "unknown";
  }
}

// Padded to at least six digits: 255 becomes 0x0000FF. A value above 0xFFFFFF is written with all
// its digits and still fits the buffer.
std::string Hex(uint32_t value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "0x%06X", value);
  return buffer;
}

// ---- readable text ----

std::string Xy(double x, double y) { return "(" + Exact(x) + ", " + Exact(y) + ")"; }

// The layer is written as group, hyphen, layer: group 3 and layer 12 give "3-12".
std::string Attrs(const EntityAttributes& a) {
  return "layer " + std::to_string(a.layerGroup) + "-" + std::to_string(a.layer) + " pen " +
         std::to_string(a.penColour) + " type " + std::to_string(a.lineType) + " width " +
         std::to_string(a.penWidth) + " group " + std::to_string(a.group) + " flags " +
         std::to_string(a.flags);
}

std::string Describe(const CDataSen& r) {
  return Attrs(r.attributes) + "  " + Xy(r.startX, r.startY) + " -> " + Xy(r.endX, r.endY);
}
std::string Describe(const CDataEnko& r) {
  return Attrs(r.attributes) + "  centre " + Xy(r.centreX, r.centreY) + " radius " +
         Exact(r.radius) + " start " + Exact(r.startAngle) + " arc " + Exact(r.arcAngle) +
         " tilt " + Exact(r.tiltAngle) + " flatness " + Exact(r.flatness) +
         (r.fullCircle ? " full circle" : "");
}
std::string Describe(const CDataTen& r) {
  std::string s = Attrs(r.attributes) + "  " + Xy(r.x, r.y) + (r.temporary ? " temporary" : "");
  // Code, angle and scale are shown for this line type alone; JsonFields for points keeps the same
  // condition, and the two should change together.
  if (r.attributes.lineType == kPointWithCode)
    s +=
        " code " + std::to_string(r.code) + " angle " + Exact(r.angle) + " scale " + Exact(r.scale);
  return s;
}
std::string Describe(const CDataMoji& r) {
  return Attrs(r.attributes) + "  " + Xy(r.startX, r.startY) + " -> " + Xy(r.endX, r.endY) +
         " textType " + std::to_string(r.textType) + " size " + Exact(r.width) + " x " +
         Exact(r.height) + " spacing " + Exact(r.spacing) + " angle " + Exact(r.angle) +
         " font \"" + Cp932ToUtf8(r.fontName) + "\" \"" + Cp932ToUtf8(r.text) + "\"";
}
std::string Describe(const CDataSolid& r) {
  std::string s = Attrs(r.attributes) + "  " + Xy(r.p1X, r.p1Y) + " " + Xy(r.p2X, r.p2Y) + " " +
                  Xy(r.p3X, r.p3Y) + " " + Xy(r.p4X, r.p4Y);
  // The record's own colour is shown only when the pen colour says that it applies.
  if (r.attributes.penColour == kSolidOwnColour) s += " colour " + Hex(r.colour);
  return s;
}
// Shows just the dimension's line and text; its extension lines and points appear in the JSON form
// only.
std::string Describe(const CDataSunpou& r) {
  return Attrs(r.attributes) + "  line " + Xy(r.line.startX, r.line.startY) + " -> " +
         Xy(r.line.endX, r.line.endY) + " text \"" + Cp932ToUtf8(r.text.text) + "\" sxfMode " +
         std::to_string(r.sxfMode);
}
std::string Describe(const CDataBlock& r) {
  return Attrs(r.attributes) + "  at " + Xy(r.x, r.y) + " scale " + Xy(r.scaleX, r.scaleY) +
         " angle " + Exact(r.angle) + " block number " + std::to_string(r.blockNumber);
}

template <class Record>
std::string DescribeAt(const std::vector<Record>& list, int32_t index) {
  // A negative index turns into a very large unsigned number, so the single comparison below
  // refuses both ends.
  const size_t i = static_cast<size_t>(index);
  return i < list.size() ? Describe(list[i]) : "(no record at index " + std::to_string(index) + ")";
}

// The generic lambda is compiled for each list type, which picks the right Describe. The text
// stays empty when VisitList does not call it.
std::string DescribeEntry(const EntitySet& set, const DrawOrderEntry& entry) {
  std::string text;
  set.VisitList(entry.kind, [&](const auto& list) { text = DescribeAt(list, entry.index); });
  return text;
}

void WriteCounts(std::ostream& out, const EntitySet& set) {
  out << "lines " << set.lines.size() << ", arcs " << set.arcs.size() << ", texts "
      << set.texts.size() << ", points " << set.points.size() << ", solids " << set.solids.size()
      << ", dimensions " << set.dimensions.size() << ", block inserts " << set.blockInserts.size();
}

// The number is the entry's position in the draw order, from 0, not its index in the list of its
// kind. The name column is nine wide, the length of "dimension".
void WriteEntities(std::ostream& out, const EntitySet& set, const char* indent) {
  size_t number = 0;
  for (const DrawOrderEntry& entry : set.drawOrder) {
    char head[48];
    std::snprintf(head, sizeof head, "%s%6zu %-9s ", indent, number++, KindName(entry.kind));
    out << head << DescribeEntry(set, entry) << '\n';
  }
}

// ---- JSON ----

class Json {
 public:
  // Writes single JSON tokens and keeps no record of nesting or of commas; callers add those
  // through Raw. The stream is held by reference and must outlive the object.
  explicit Json(std::ostream& out) : out_(out) {}
  void String(std::string_view utf8) {
    out_ << '"';
    // Read as unsigned: where char is signed, the bytes of multi-byte UTF-8 characters would be
    // negative and fall under the control character test below. As it is, they pass through
    // unchanged.
    for (unsigned char c : utf8) {
      switch (c) {
        case '"':
          out_ << "\\\"";
          break;
        case '\\':
          out_ << "\\\\";
          break;
        case '\n':
          out_ << "\\n";
          break;
        case '\r':
          out_ << "\\r";
          break;
        case '\t':
          out_ << "\\t";
          break;
        default:
          if (c < 0x20) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
            out_ << buffer;
          } else {
            out_ << static_cast<char>(c);
          }
      }
    }
    out_ << '"';
  }
  // JSON has no notation for infinity or NaN, so these become null and the document stays
  // parseable.
  void Number(double v) { out_ << (std::isfinite(v) ? Exact(v) : "null"); }
  // A uint32_t would match this and the double overload equally well and not compile, which is why
  // callers widen it to uint64_t first.
  void Number(uint64_t v) { out_ << v; }
  void Key(std::string_view key) {
    String(key);
    out_ << ':';
  }
  std::ostream& Raw() { return out_; }

 private:
  std::ostream& out_;
};

void JsonAttributes(Json& j, const EntityAttributes& a) {
  j.Key("attributes");
  // lineType is widened to unsigned because a byte-sized integer would be streamed as a character
  // instead of a number.
  j.Raw() << "{\"group\":" << a.group << ",\"lineType\":" << unsigned{a.lineType}
          << ",\"penColour\":" << a.penColour << ",\"penWidth\":" << a.penWidth
          << ",\"layer\":" << a.layer << ",\"layerGroup\":" << a.layerGroup
          << ",\"flags\":" << a.flags << '}';
}

// The field helpers begin with a comma, since JsonRecord has already written the kind and
// attributes. They cannot be used for the first member of an object.
void JsonPair(Json& j, std::string_view key, double x, double y) {
  j.Raw() << ',';
  j.Key(key);
  j.Raw() << '[';
  j.Number(x);
  j.Raw() << ',';
  j.Number(y);
  j.Raw() << ']';
}
void JsonValue(Json& j, std::string_view key, double v) {
  j.Raw() << ',';
  j.Key(key);
  j.Number(v);
}
void JsonValue(Json& j, std::string_view key, uint32_t v) {
  j.Raw() << ',';
  j.Key(key);
  j.Number(uint64_t{v});
}
void JsonText(Json& j, std::string_view key, const std::string& cp932) {
  j.Raw() << ',';
  j.Key(key);
  j.String(Cp932ToUtf8(cp932));
}

void JsonFields(Json& j, const CDataSen& r) {
  JsonPair(j, "start", r.startX, r.startY);
  JsonPair(j, "end", r.endX, r.endY);
}
void JsonFields(Json& j, const CDataEnko& r) {
  JsonPair(j, "centre", r.centreX, r.centreY);
  JsonValue(j, "radius", r.radius);
  JsonValue(j, "startAngle", r.startAngle);
  JsonValue(j, "arcAngle", r.arcAngle);
  JsonValue(j, "tiltAngle", r.tiltAngle);
  JsonValue(j, "flatness", r.flatness);
  JsonValue(j, "fullCircle", r.fullCircle);
}
void JsonFields(Json& j, const CDataTen& r) {
  JsonPair(j, "at", r.x, r.y);
  JsonValue(j, "temporary", r.temporary);
  if (r.attributes.lineType == kPointWithCode) {
    JsonValue(j, "code", r.code);
    JsonValue(j, "angle", r.angle);
    JsonValue(j, "scale", r.scale);
  }
}
void JsonFields(Json& j, const CDataMoji& r) {
  JsonPair(j, "start", r.startX, r.startY);
  JsonPair(j, "end", r.endX, r.endY);
  JsonValue(j, "textType", r.textType);
  JsonValue(j, "width", r.width);
  JsonValue(j, "height", r.height);
  JsonValue(j, "spacing", r.spacing);
  JsonValue(j, "angle", r.angle);
  JsonText(j, "fontName", r.fontName);
  JsonText(j, "text", r.text);
}
void JsonFields(Json& j, const CDataSolid& r) {
  JsonPair(j, "p1", r.p1X, r.p1Y);
  JsonPair(j, "p2", r.p2X, r.p2Y);
  JsonPair(j, "p3", r.p3X, r.p3Y);
  JsonPair(j, "p4", r.p4X, r.p4Y);
  if (r.attributes.penColour == kSolidOwnColour) JsonValue(j, "colour", r.colour);
}
void JsonFields(Json& j, const CDataBlock& r) {
  JsonPair(j, "at", r.x, r.y);
  JsonPair(j, "scale", r.scaleX, r.scaleY);
  JsonValue(j, "angle", r.angle);
  JsonValue(j, "blockNumber", r.blockNumber);
}
// Declared ahead because the dimension's JsonFields below calls it for its nested records, while
// its body in turn calls JsonFields.
template <class Record>
void JsonRecord(Json& j, const char* kind, const Record& r);
// A dimension is made of whole records, and each is written through JsonRecord with a kind and
// attributes of its own. The recursion ends there, as lines, texts and points hold no further
// records.
void JsonFields(Json& j, const CDataSunpou& r) {
  j.Raw() << ',';
  j.Key("line");
  JsonRecord(j, "line", r.line);
  j.Raw() << ',';
  j.Key("text");
  JsonRecord(j, "text", r.text);
  JsonValue(j, "sxfMode", uint32_t{r.sxfMode});
  const std::pair<const char*, const CDataSen*> lines[] = {{"extensionLine1", &r.extensionLine1},
                                                           {"extensionLine2", &r.extensionLine2}};
  for (const auto& [key, line] : lines) {
    j.Raw() << ',';
    j.Key(key);
    JsonRecord(j, "line", *line);
  }
  const std::pair<const char*, const CDataTen*> points[] = {
      {"point1", &r.point1}, {"point2", &r.point2}, {"point3", &r.point3}, {"point4", &r.point4}};
  for (const auto& [key, point] : points) {
    j.Raw() << ',';
    j.Key(key);
    JsonRecord(j, "point", *point);
  }
}

template <class Record>
void JsonRecord(Json& j, const char* kind, const Record& r) {
  // JsonAttributes writes no comma after itself; the first helper called by JsonFields supplies
  // it.
  j.Raw() << '{';
  j.Key("kind");
  j.String(kind);
  j.Raw() << ',';
  JsonAttributes(j, r.attributes);
  JsonFields(j, r);
  j.Raw() << '}';
}

template <class Record>
void JsonAt(Json& j, const char* kind, const std::vector<Record>& list, int32_t index) {
  const size_t i = static_cast<size_t>(index);
  // An index outside the list gives null rather than nothing, so the array keeps its commas right
  // and later entities keep their positions.
  if (i < list.size())
    JsonRecord(j, kind, list[i]);
  else
    j.Raw() << "null";
}

// Writes two members without the enclosing braces and without a trailing comma, so the caller can
// place them among the members of a drawing or of a block definition.
void JsonEntities(Json& j, const EntitySet& set) {
  j.Key("counts");
  j.Raw() << "{\"lines\":" << set.lines.size() << ",\"arcs\":" << set.arcs.size()
          << ",\"texts\":" << set.texts.size() << ",\"points\":" << set.points.size()
          << ",\"solids\":" << set.solids.size() << ",\"dimensions\":" << set.dimensions.size()
          << ",\"blockInserts\":" << set.blockInserts.size() << "},";
  j.Key("entities");
  j.Raw() << '[';
  bool first = true;
  for (const DrawOrderEntry& e : set.drawOrder) {
    j.Raw() << (first ? "\n" : ",\n");
    first = false;
    const char* kind = KindName(e.kind);
    // A kind that VisitList does not accept has had its comma written already, so null fills the
    // place.
    if (!set.VisitList(e.kind, [&](const auto& list) { JsonAt(j, kind, list, e.index); }))
      j.Raw() << "null";
  }
  j.Raw() << ']';
}

/// A text of several lines, its later lines indented under the first.
std::string Indented(const std::string& text) {
  std::string out;
  for (size_t k = 0; k < text.size(); ++k) {
    // The CR of a CR LF pair is dropped and its LF does the work; a lone CR is turned into a
    // newline. "a\r\nb\rc" becomes three lines. The six spaces added after each break match the
    // width of "memo: ".
    if (text[k] == '\r' && k + 1 < text.size() && text[k + 1] == '\n') continue;
    out += text[k];
    if (text[k] == '\n' || text[k] == '\r') {
      if (text[k] == '\r') out.back() = '\n';
      out += "      ";
    }
  }
  return out;
}

// The definition holds a slot in the document's number table, not the number itself. A slot beyond
// the table gives 0.
uint32_t BlockNumber(const JwwDocument& d, const CDataList& block) {
  return block.numberSlot < d.blockNumbers.size() ? d.blockNumbers[block.numberSlot] : 0;
}

}  // namespace

void WriteSummary(std::ostream& out, const std::string& fileName, const JwwReadResult& file) {
  const JwwDocument& d = file.document;
  out << fileName << ": JWW drawing, version " << d.header.version << ", entity section at byte "
      << file.entitySectionOffset << '\n';
  // An empty memo is left out here, whereas WriteJson writes it as an empty string.
  if (!d.header.memo.empty()) out << "memo: " << Indented(Cp932ToUtf8(d.header.memo)) << '\n';
  out << "entities: " << d.entities.drawOrder.size() << " (";
  WriteCounts(out, d.entities);
  out << ")\nblock definitions: " << d.blockDefinitions.size() << '\n';
  WriteEntities(out, d.entities, "");
  for (size_t k = 0; k < d.blockDefinitions.size(); ++k) {
    const CDataList& block = d.blockDefinitions[k];
    // k is the definition's position in the file's list; the number after the name is looked up
    // through BlockNumber and may differ from it.
    out << "block definition " << k << " \"" << Cp932ToUtf8(block.name) << "\" number "
        << BlockNumber(d, block) << " referenced " << block.referenced << " time stamp "
        << block.timeStamp << ' ' << Attrs(block.attributes) << ": "
        << block.entities.drawOrder.size() << " entities (";
    WriteCounts(out, block.entities);
    out << ")\n";
    WriteEntities(out, block.entities, "  ");
  }
}

// j and out are the same stream, so calls to either appear in the order they are made. The file
// name is not converted, unlike the drawing's strings, and has to be UTF-8 for the output to be
// valid JSON.
void WriteJson(std::ostream& out, const std::string& fileName, const JwwReadResult& file) {
  const JwwDocument& d = file.document;
  Json j(out);
  out << '{';
  j.Key("file");
  j.String(fileName);
  out << ',';
  j.Key("version");
  j.Number(uint64_t{d.header.version});
  out << ',';
  j.Key("memo");
  j.String(Cp932ToUtf8(d.header.memo));
  out << ',';
  JsonEntities(j, d.entities);
  out << ',';
  j.Key("blockDefinitions");
  out << '[';
  for (size_t k = 0; k < d.blockDefinitions.size(); ++k) {
    const CDataList& block = d.blockDefinitions[k];
    out << (k == 0 ? "\n{" : ",\n{");
    j.Key("name");
    j.String(Cp932ToUtf8(block.name));
    out << ",\"number\":" << BlockNumber(d, block) << ",\"referenced\":" << block.referenced
        << ",\"timeStamp\":" << block.timeStamp << ',';
    JsonAttributes(j, block.attributes);
    out << ',';
    JsonEntities(j, block.entities);
    out << '}';
  }
  out << "]}\n";
}

}  // namespace tarvo::jwwview
