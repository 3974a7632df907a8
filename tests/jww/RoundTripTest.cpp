// Written and decoded again, a document gives back every field.
#include <gtest/gtest.h>

#include "jww/HeaderFields.h"
#include "jww/Reader.h"
#include "jww/Writer.h"
#include "tests/jww/ByteFixtures.h"
#include "tests/jww/DocumentSamples.h"

namespace tarvo::jww {
namespace {

using testing::Bytes;
using testing::WrittenBytes;

JwwReadResult Decoded(const Bytes& bytes) {
  JwwReadResult result;
  std::string error;
  EXPECT_TRUE(ReadJww(bytes.data(), bytes.size(), result, error)) << error;
  return result;
}

TEST(RoundTrip, EveryRecordKindAndBlockDefinitions) {
  const JwwDocument document = testing::EveryKindDocument();
  const Bytes bytes = WrittenBytes([&](VectorSink& f) { WriteDocument(f, document); });
  const JwwReadResult result = Decoded(bytes);
  EXPECT_EQ(result.document.header, document.header);
  EXPECT_EQ(result.document.entities, document.entities);
  EXPECT_EQ(result.document.blockNumbers, document.blockNumbers);
  EXPECT_EQ(result.document.blockDefinitions, document.blockDefinitions);
  for (double radius : result.extendedPointRadius) EXPECT_EQ(radius, 1.0);
  EXPECT_EQ(result.entitySectionOffset, 14368u + 4 + 5 + (3 + 255 - 1) + 4);
}

TEST(RoundTrip, BlockNumbersAreResolvedThroughTheirSlots) {
  JwwDocument document;
  document.blockNumbers = {500, 600, 700};
  CDataList a, b;
  a.numberSlot = 2;
  b.numberSlot = 0;
  document.blockDefinitions = {a, b};
  const Bytes bytes = WrittenBytes([&](VectorSink& f) { WriteDocument(f, document); });
  const JwwDocument decoded = Decoded(bytes).document;
  EXPECT_EQ(decoded.blockNumbers, (std::vector<uint32_t>{700, 500}));
  ASSERT_EQ(decoded.blockDefinitions.size(), 2u);
  EXPECT_EQ(decoded.blockDefinitions[0].numberSlot, 0u);
  EXPECT_EQ(decoded.blockDefinitions[1].numberSlot, 1u);
}

TEST(RoundTrip, VersionBelowFourTwentyKeepsTheShortLayout) {
  JwwDocument document = testing::EveryKindDocument();
  document.header.version = 351;
  const Bytes bytes = WrittenBytes([&](VectorSink& f) { WriteDocument(f, document); });
  const JwwReadResult result = Decoded(bytes);
  // The extended tables and a dimension's extension parts are not in such a file.
  JwwDocument expected = document;
  const JwwHeader defaults;
  expected.header.extendedColourName = defaults.extendedColourName;
  const auto stripExtensionParts = [](EntitySet& set) {
    for (CDataSunpou& d : set.dimensions) {
      const CDataSunpou blank;
      d.sxfMode = blank.sxfMode;
      d.extensionLine1 = blank.extensionLine1;
      d.extensionLine2 = blank.extensionLine2;
      d.point1 = blank.point1;
      d.point2 = blank.point2;
      d.point3 = blank.point3;
      d.point4 = blank.point4;
    }
  };
  stripExtensionParts(expected.entities);
  for (CDataList& block : expected.blockDefinitions) stripExtensionParts(block.entities);
  EXPECT_EQ(result.document.header, expected.header);
  EXPECT_EQ(result.document.entities, expected.entities);
  EXPECT_EQ(result.document.blockDefinitions, expected.blockDefinitions);
}

/// Gives every field of the field list a value of its own (numbers counting
/// up, texts of growing length), so that a field read into another's place
/// shows. The version stays, so the extended tables are in the list.
class Numbering {
 public:
  explicit Numbering(uint32_t& next) : next_(next) {}
  template <class T>
  void Field(T& value, std::string_view what) {
    if (what != "version") value = static_cast<T>(++next_);
  }
  void Text(std::string& text, std::string_view) { text = std::string(++next_ % 300, 'a'); }
  void Signature(std::string&, std::string_view) {}
  template <class T>
  void Repeat(const T&, std::string_view) {}
  void SharedRadius(size_t, const double&, std::string_view) {}

 private:
  uint32_t& next_;  // an Io is copied into every part of the list
};

TEST(RoundTrip, EveryHeaderFieldComesBackFromItsOwnPlace) {
  JwwDocument document;
  uint32_t next = 0;
  VisitHeader(Numbering(next), document.header);
  ASSERT_NE(document.header, JwwHeader());
  const Bytes bytes = WrittenBytes([&](VectorSink& f) { WriteDocument(f, document); });
  const JwwReadResult result = Decoded(bytes);
  EXPECT_EQ(result.document.header, document.header);
  for (double radius : result.extendedPointRadius)
    EXPECT_EQ(radius, document.header.printerPointRadius[0]);
}

}  // namespace
}  // namespace tarvo::jww
