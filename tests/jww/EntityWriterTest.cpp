// The entity section byte by byte: counts, class records and references,
// running indices and record bodies, written behind the default header.
#include <gtest/gtest.h>

#include "jww/Document.h"
#include "jww/Writer.h"
#include "tests/jww/ByteFixtures.h"

namespace tarvo::jww {
namespace {

using testing::ByteBuilder;
using testing::ByteReader;
using testing::Bytes;
using testing::Slice;
using testing::WrittenBytes;

// Size of the default header, whose strings are mostly empty; longer ones would move the section
// back.
constexpr size_t kHeaderBytes = 14368;

// Writes the entity section without a header, so offsets in its result count from the entity
// count.
Bytes SectionOf(const JwwDocument& document) {
  return WrittenBytes([&](VectorSink& file) { WriteEntitySection(file, document); });
}

// Expected bytes of a class's first appearance: the tag FF FF, the schema 0x0258 = 600 (the
// default version), the name's length and the name. That makes 6 bytes plus the name.
ByteBuilder& NewClass(ByteBuilder& b, std::string_view name) {
  return b.Hex("FF FF 58 02").U16(static_cast<uint16_t>(name.size())).Text(name);
}

// group 0, lineType 1, penColour 2, the rest 0
constexpr std::string_view kDefaultAttributes = "00 00 00 00 01 02 00 00 00 00 00 00 00 00 00";

TEST(EntitySection, EmptyDocumentIsFourZeroBytesBehindTheHeader) {
  JwwDocument document;
  Bytes file = WrittenBytes([&](VectorSink& f) { WriteDocument(f, document); });
  // Two 16-bit counts follow the header, one for entities and one for block definitions, both 0.
  ASSERT_EQ(file.size(), 14372u);
  EXPECT_EQ(Slice(file, kHeaderBytes, 4), (Bytes{0, 0, 0, 0}));
}

TEST(EntitySection, OneLine) {
  JwwDocument document;
  document.Append(CDataSen(EntityAttributes{}, 1.5, -2.0, 3.25, 4.0));
  ByteBuilder expected;
  expected.Hex("01 00");
  NewClass(expected, "CDataSen").Hex(kDefaultAttributes);
  // The closing 00 00 is the count of block definitions.
  expected.F64(1.5).F64(-2.0).F64(3.25).F64(4.0).Hex("00 00");
  EXPECT_EQ(SectionOf(document), expected.Get());
}

TEST(EntitySection, AttributesAreWrittenFieldByField) {
  JwwDocument document;
  EntityAttributes a{0x04030201, 7, 0x0908, 0x0B0A, 0x0D0C, 0x0F0E, 0x1110};
  document.Append(CDataSen(a, 0, 0, 0, 0));
  Bytes section = SectionOf(document);
  // Skips the count (2) and the class record (6 + 8). The values were chosen so that the bytes
  // read 1 to 0x11 in file order, which would expose a swapped field or a wrong byte order.
  EXPECT_EQ(Slice(section, 2 + 6 + 8, 15),
            (Bytes{1, 2, 3, 4, 7, 8, 9, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x10, 0x11}));
}

TEST(EntitySection, LineTextLineReferencesTheLineClass) {
  JwwDocument document;
  document.Append(CDataSen(EntityAttributes{}, 0, 0, 1, 1));
  document.Append(CDataMoji(EntityAttributes{}, 0, 0, 9, 0, 1, 2, 3, 0.5, 0, "", "abc"));
  document.Append(CDataSen(EntityAttributes{}, 1, 1, 2, 2));
  ASSERT_EQ(document.entities.drawOrder, (std::vector<DrawOrderEntry>{{1, 0}, {4, 0}, {1, 1}}));
  ByteBuilder expected;
  expected.Hex("03 00");
  NewClass(expected, "CDataSen").Hex(kDefaultAttributes).F64(0).F64(0).F64(1).F64(1);
  NewClass(expected, "CDataMoji").Hex(kDefaultAttributes);
  expected.F64(0).F64(0).F64(9).F64(0).U32(1).F64(2).F64(3).F64(0.5).F64(0);
  // The font name is empty, so it is a lone zero length; the text follows as length 3 and "abc".
  expected.Hex("00 03 61 62 63");
  expected.Hex("01 80").Hex(kDefaultAttributes).F64(1).F64(1).F64(2).F64(2);
  expected.Hex("00 00");
  EXPECT_EQ(SectionOf(document), expected.Get());
}

struct BodySizeCase {
  const char* name;
  JwwDocument document;
  size_t className;  // bytes of the class name
  // Bytes of the record after its class record, attributes included.
  size_t body;
};

JwwDocument WithRecord(const auto& record) {
  JwwDocument document;
  document.Append(record);
  return document;
}

EntityAttributes WithLineType(uint8_t lineType) {
  EntityAttributes a;
  a.lineType = lineType;
  return a;
}
EntityAttributes WithPen(uint16_t pen) {
  EntityAttributes a;
  a.penColour = pen;
  return a;
}

TEST(EntitySection, BodySizesOfEveryRecordKind) {
  // Each body starts with 15 attribute bytes. A line adds four doubles (15 + 32 = 47); line type
  // 100 gives a point a code, an angle and a scale (35 + 20 = 55); pen 10 gives a solid a 4-byte
  // colour (79 + 4 = 83). The text counts one length byte for each of its two strings plus the 4
  // bytes of "test".
  const BodySizeCase cases[] = {
      {"line", WithRecord(CDataSen()), 8, 47},
      {"arc", WithRecord(CDataEnko()), 9, 75},
      {"point", WithRecord(CDataTen(WithLineType(1), 1, 2, 0, 5, 6, 7)), 8, 35},
      {"point with code", WithRecord(CDataTen(WithLineType(100), 1, 2, 0, 5, 6, 7)), 8, 55},
      {"default text", WithRecord(CDataMoji()), 9, 85 + 4},
      {"solid pen 3", WithRecord(CDataSolid(WithPen(3), 1, 2, 3, 4, 5, 6, 7, 8, 0x123456)), 10, 79},
      {"solid own colour", WithRecord(CDataSolid(WithPen(10), 1, 2, 3, 4, 5, 6, 7, 8, 0x123456)),
       10, 83},
      {"block insert", WithRecord(CDataBlock()), 10, 59},
      // Attributes, line body, text body, sxfMode, two line bodies, four point bodies.
      {"dimension", WithRecord(CDataSunpou()), 11, 15 + 47 + 89 + 2 + 2 * 47 + 4 * 35},
  };
  for (const BodySizeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Count, class record, body and the empty block list.
    EXPECT_EQ(SectionOf(c.document).size(), 2 + 6 + c.className + c.body + 2);
  }
}

TEST(EntitySection, SolidCarriesItsColourOnlyWithPenTen) {
  Bytes own = SectionOf(WithRecord(CDataSolid(WithPen(10), 0, 0, 0, 0, 0, 0, 0, 0, 0x123456)));
  ASSERT_EQ(own.size(), 2 + 16 + 83 + 2u);
  // The colour comes last: after the count (2), the class record (6 + 10), the attributes (15) and
  // eight doubles (64).
  EXPECT_EQ(ByteReader(own).U32(2 + 16 + 79), 0x123456u);
}

TEST(EntitySection, PointWithCodeCarriesCodeAngleAndScale) {
  Bytes bytes = SectionOf(WithRecord(CDataTen(WithLineType(100), 1, 2, 3, 4, 5.5, 6.5)));
  ByteReader at(bytes);
  // Count (2) and class record (6 + 8); the attributes then fill the first 15 bytes of the body.
  const size_t body = 2 + 14;
  EXPECT_EQ(at.F64(body + 15), 1.0);
  EXPECT_EQ(at.F64(body + 23), 2.0);
  EXPECT_EQ(at.U32(body + 31), 3u);
  EXPECT_EQ(at.U32(body + 35), 4u);
  EXPECT_EQ(at.F64(body + 39), 5.5);
  EXPECT_EQ(at.F64(body + 47), 6.5);
}

TEST(EntitySection, DimensionBeforeFourTwentyHasNoExtensionParts) {
  JwwDocument document = WithRecord(CDataSunpou());
  document.header.version = 400;
  Bytes bytes = SectionOf(document);
  // Just the attributes, the line and the text remain. The nested records are bare bodies, without
  // class tags of their own.
  EXPECT_EQ(bytes.size(), 2 + 6 + 11 + (15 + 47 + 89) + 2u);
  EXPECT_EQ(ByteReader(bytes).U16(4), 400);  // the schema follows the version
}

// Lines until the running index reaches `index`, then two texts: the first
// text's class record takes that index, the second refers to it.
Bytes TextClassReferenceAt(uint32_t index) {
  JwwDocument document;
  // The count takes index 0, the line class 1, and each line one more.
  for (uint32_t k = 0; k + 2 < index; ++k) document.Append(CDataSen());
  document.Append(CDataMoji());
  document.Append(CDataMoji());
  Bytes bytes = SectionOf(document);
  const size_t lines = index - 2;
  // The first line carries the class record and the later ones a 2-byte tag each; the first text
  // follows with its own class record. The leading 2 holds while the count fits 16 bits.
  const size_t secondText = 2 + (6 + 8 + 47) + (lines - 1) * (2 + 47) + (6 + 9 + 89);
  return Slice(bytes, secondText, 6);
}

// A class index up to 0x7FFE fits a 16-bit tag with the high bit set: 0x7FFE becomes 0xFFFE. From
// 0x7FFF on, the tag 0x7FFF announces a 32-bit one with its top bit set, so 0x8005 is written as
// 0x80008005, low byte first.
TEST(EntitySection, ClassReferenceForms) {
  EXPECT_EQ(Slice(TextClassReferenceAt(0x7FFE), 0, 2), (Bytes{0xFE, 0xFF}));
  EXPECT_EQ(TextClassReferenceAt(0x7FFF), (Bytes{0xFF, 0x7F, 0xFF, 0x7F, 0x00, 0x80}));
  EXPECT_EQ(TextClassReferenceAt(0x8005), (Bytes{0xFF, 0x7F, 0x05, 0x80, 0x00, 0x80}));
}

// 0xFFFF is the escape for a 32-bit count, so 0xFFFE is the largest count in the short form and
// 0xFFFF itself already needs the long one.
TEST(EntitySection, CountForms) {
  struct Case {
    size_t count;
    Bytes prefix;
  };
  const Case cases[] = {
      {0xFFFE, {0xFE, 0xFF}},
      {0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
      {0x10002, {0xFF, 0xFF, 0x02, 0x00, 0x01, 0x00}},
  };
  for (const Case& c : cases) {
    JwwDocument document;
    for (size_t k = 0; k < c.count; ++k) document.Append(CDataSen());
    EXPECT_EQ(Slice(SectionOf(document), 0, c.prefix.size()), c.prefix) << c.count;
  }
}

TEST(EntitySection, BlockDefinitions) {
  JwwDocument document;
  document.Append(CDataSen(EntityAttributes{}, 0, 0, 1, 0));
  document.Append(CDataBlock(EntityAttributes{}, 5, 6, 1, 1, 0, 77));
  // The definitions use these slots in reverse order, so the expected numbers 77 and 11 prove a
  // lookup by numberSlot and not by position.
  document.blockNumbers = {11, 77};
  CDataList first;
  first.numberSlot = 1;
  first.referenced = 1;
  first.timeStamp = 0x01020304;
  first.name = "door";
  first.entities.Append(CDataSen(EntityAttributes{}, 0, 0, 0, 1));
  first.entities.Append(CDataEnko());
  CDataList second;
  second.numberSlot = 0;
  second.name = "";
  document.blockDefinitions = {first, second};

  ByteBuilder expected;
  expected.Hex("02 00");                                   // index 0
  NewClass(expected, "CDataSen").Hex(kDefaultAttributes);  // class 1, object 2
  expected.F64(0).F64(0).F64(1).F64(0);
  NewClass(expected, "CDataBlock").Hex(kDefaultAttributes);  // class 3, object 4
  expected.F64(5).F64(6).F64(1).F64(1).F64(0).U32(77);
  expected.Hex("02 00");            // two definitions
  NewClass(expected, "CDataList");  // class 5
  expected.Hex(kDefaultAttributes).U32(77).U32(1).U32(0x01020304).Hex("04").Text("door");
  expected.Hex("02 00");                                                      // block object 6
  // Numbering runs on from the main list into the blocks: this line refers to class 1, introduced
  // before the definitions.
  expected.Hex("01 80").Hex(kDefaultAttributes).F64(0).F64(0).F64(0).F64(1);  // object 7
  NewClass(expected, "CDataEnko").Hex(kDefaultAttributes);                    // class 8, object 9
  expected.F64(0).F64(0).F64(50).F64(0).F64(60).F64(0).F64(0).U32(1);
  expected.Hex("05 80");  // second definition
  expected.Hex(kDefaultAttributes).U32(11).U32(0).U32(0).Hex("00");
  expected.Hex("00 00");  // empty list
  EXPECT_EQ(SectionOf(document), expected.Get());
}

// Class numbers kept from an earlier call would make the second result start with a reference
// where the first has a class record.
TEST(EntitySection, EveryFileNumbersItsClassesAfresh) {
  JwwDocument document = WithRecord(CDataSen());
  EXPECT_EQ(SectionOf(document), SectionOf(document));
}

}  // namespace
}  // namespace tarvo::jww

namespace tarvo::jww {
namespace {

// The entries are pushed straight into drawOrder, because Append would keep kind, index and list
// in step. Each document breaks one rule: an index beyond its list, a kind without a list, and a
// numberSlot beyond blockNumbers.
TEST(EntitySection, BrokenDocumentInvariantsThrowInsteadOfReadingPastAList) {
  JwwDocument badIndex;
  badIndex.entities.drawOrder.push_back({kLine, 0});  // no line 0
  EXPECT_THROW(SectionOf(badIndex), std::out_of_range);
  JwwDocument badKind;
  badKind.entities.drawOrder.push_back({9, 0});
  EXPECT_THROW(SectionOf(badKind), std::out_of_range);
  JwwDocument badSlot;
  badSlot.blockDefinitions.push_back(CDataList());  // slot 0 of an empty number list
  EXPECT_THROW(SectionOf(badSlot), std::out_of_range);
}

}  // namespace
}  // namespace tarvo::jww
