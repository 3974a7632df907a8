#pragma once
// The body of each entity record in the entity section, as one field list
// that the writer and the decoder both run (the Io of HeaderFields.h):
//   io.Field(value, what)   a u8, u16, u32 or double
//   io.Text(text, what)     a CountedString
//   io.Absent(value)        a field the record holds and this file does not
//                           carry: not written, read as zero
// The version is the file's: a dimension carries its extension parts from
// version 420 on. Record is the record type, const for the writer.
#include <concepts>
#include <cstdint>
#include <type_traits>

#include "jww/Header.h"
#include "jww/Records.h"

namespace tarvo::jww {

/// Record is T or const T.
template <class Record, class T>
concept RecordOf = std::same_as<std::remove_const_t<Record>, T>;

template <class Io, RecordOf<EntityAttributes> Attributes>
void VisitAttributes(Io io, Attributes& a) {
  io.Field(a.group, "the group attribute");
  io.Field(a.lineType, "the line type attribute");
  io.Field(a.penColour, "the pen colour attribute");
  io.Field(a.penWidth, "the pen width attribute");
  io.Field(a.layer, "the layer attribute");
  io.Field(a.layerGroup, "the layer group attribute");
  io.Field(a.flags, "the flags attribute");
}

template <class Io, RecordOf<CDataSen> Record>
void VisitBody(Io io, Record& r, uint32_t) {
  VisitAttributes(io, r.attributes);  // first in the file, although the record holds it last
  io.Field(r.startX, "a line");
  io.Field(r.startY, "a line");
  io.Field(r.endX, "a line");
  io.Field(r.endY, "a line");
}

template <class Io, RecordOf<CDataEnko> Record>
void VisitBody(Io io, Record& r, uint32_t) {
  VisitAttributes(io, r.attributes);
  io.Field(r.centreX, "an arc");
  io.Field(r.centreY, "an arc");
  io.Field(r.radius, "an arc");
  io.Field(r.startAngle, "an arc");
  io.Field(r.arcAngle, "an arc");
  io.Field(r.tiltAngle, "an arc");
  io.Field(r.flatness, "an arc");
  io.Field(r.fullCircle, "an arc");
}

template <class Io, RecordOf<CDataTen> Record>
void VisitBody(Io io, Record& r, uint32_t) {
  VisitAttributes(io, r.attributes);
  io.Field(r.x, "a point");
  io.Field(r.y, "a point");
  io.Field(r.temporary, "a point");
  // The line type was visited above: the decoder takes this turn by the file's own.
  if (r.attributes.lineType == kPointWithCode) {
    io.Field(r.code, "a point's code");
    io.Field(r.angle, "a point's angle");
    io.Field(r.scale, "a point's scale");
  } else {
    io.Absent(r.code);
    io.Absent(r.angle);
    io.Absent(r.scale);
  }
}

template <class Io, RecordOf<CDataMoji> Record>
void VisitBody(Io io, Record& r, uint32_t) {
  VisitAttributes(io, r.attributes);
  io.Field(r.startX, "a text");
  io.Field(r.startY, "a text");
  io.Field(r.endX, "a text");
  io.Field(r.endY, "a text");
  io.Field(r.textType, "a text");
  io.Field(r.width, "a text");
  io.Field(r.height, "a text");
  io.Field(r.spacing, "a text");
  io.Field(r.angle, "a text");
  io.Text(r.fontName, "a text's font name");
  io.Text(r.text, "a text's string");
}

template <class Io, RecordOf<CDataSolid> Record>
void VisitBody(Io io, Record& r, uint32_t) {
  VisitAttributes(io, r.attributes);
  io.Field(r.p1X, "a solid");
  io.Field(r.p1Y, "a solid");
  io.Field(r.p2X, "a solid");
  io.Field(r.p2Y, "a solid");
  io.Field(r.p3X, "a solid");
  io.Field(r.p3Y, "a solid");
  io.Field(r.p4X, "a solid");
  io.Field(r.p4Y, "a solid");
  if (r.attributes.penColour == kSolidOwnColour)
    io.Field(r.colour, "a solid's colour");
  else
    io.Absent(r.colour);
}

/// The sub-records are bare bodies: no class item, no index of their own.
template <class Io, RecordOf<CDataSunpou> Record>
void VisitBody(Io io, Record& r, uint32_t version) {
  VisitAttributes(io, r.attributes);
  VisitBody(io, r.line, version);
  VisitBody(io, r.text, version);
  if (version >= kExtendedTablesVersion) {
    io.Field(r.sxfMode, "a dimension's SXF mode");
    VisitBody(io, r.extensionLine1, version);
    VisitBody(io, r.extensionLine2, version);
    VisitBody(io, r.point1, version);
    VisitBody(io, r.point2, version);
    VisitBody(io, r.point3, version);
    VisitBody(io, r.point4, version);
  }
}

template <class Io, RecordOf<CDataBlock> Record>
void VisitBody(Io io, Record& r, uint32_t) {
  VisitAttributes(io, r.attributes);
  io.Field(r.x, "a block insertion");
  io.Field(r.y, "a block insertion");
  io.Field(r.scaleX, "a block insertion");
  io.Field(r.scaleY, "a block insertion");
  io.Field(r.angle, "a block insertion");
  io.Field(r.blockNumber, "a block insertion");
}

}  // namespace tarvo::jww
