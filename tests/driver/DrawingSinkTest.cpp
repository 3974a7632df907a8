// The output file as the writer's byte sink: what reaches the disk through the
// file object's buffer is what the writer puts into a byte vector, and a file
// that cannot take the bytes makes the write report failure.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "framework/File.h"
#include "jww/Writer.h"
#include "tests/driver/PlotHarness.h"

namespace tarvo::testing {
namespace {

/// Lines, a text and a solid, with a text longer than the file object's
/// buffer so that one field takes the write-through path.
jww::JwwDocument MixedDocument() {
  jww::JwwDocument document;
  const jww::EntityAttributes attributes;
  for (int k = 0; k < 3000; ++k) document.Append(jww::CDataSen(attributes, k, -k, k + 0.5, 2 * k));
  document.Append(jww::CDataMoji(attributes, 1, 2, 3, 4, 1, 2.5, 2.5, 0, 0, "face",
                                 std::string(100000, 'm')));
  jww::EntityAttributes own = attributes;
  own.penColour = jww::kSolidOwnColour;
  document.Append(jww::CDataSolid(own, 0, 0, 1, 0, 1, 1, 0, 1, 0x00ABCDEF));
  return document;
}

TEST(DrawingSink, TheFileHoldsTheBytesOfTheVector) {
  const jww::JwwDocument document = MixedDocument();
  std::vector<uint8_t> expected;
  jww::VectorSink vector(expected);
  EXPECT_TRUE(jww::WriteDocument(vector, document));

  TempFolder folder;
  framework::File file;
  ASSERT_TRUE(file.Open(folder / "mixed.jww"));
  EXPECT_TRUE(jww::WriteDocument(file, document));
  ASSERT_TRUE(file.Close());
  EXPECT_EQ(ReadFileBytes(folder / "mixed.jww"), std::string(expected.begin(), expected.end()));
}

TEST(DrawingSink, AFileThatIsNotOpenReportsTheWriteFailed) {
  framework::File file;
  EXPECT_FALSE(jww::WriteDocument(file, jww::JwwDocument()));
  EXPECT_TRUE(file.Failed());
}

}  // namespace
}  // namespace tarvo::testing
