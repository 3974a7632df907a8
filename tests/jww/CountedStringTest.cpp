// The length prefix of a CountedString in its three forms, and the decoder
// reading each form back.
#include <gtest/gtest.h>

#include "jww/ByteCursor.h"
#include "jww/Writer.h"
#include "tests/jww/ByteFixtures.h"

namespace tarvo::jww {
namespace {

using testing::Bytes;

TEST(CountedString, PrefixFormsByLength) {
  struct Case {
    size_t length;
    Bytes prefix;
  };
  // The lengths sit on both sides of each change of form. Up to 254 the length is one byte; from
  // 255 an FF comes before a 16-bit length, so 300, or 0x012C, gives FF 2C 01. From 65534 on three
  // FF bytes come before a 32-bit length, although 65534 would still fit into 16 bits.
  const Case cases[] = {
      {0, {0x00}},
      {3, {0x03}},
      {254, {0xFE}},
      {255, {0xFF, 0xFF, 0x00}},
      {300, {0xFF, 0x2C, 0x01}},
      {65533, {0xFF, 0xFD, 0xFF}},
      {65534, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
      {70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("length " + std::to_string(c.length));
    std::string text(c.length, 'q');
    // A different last character exposes a text that is cut or shifted by one byte.
    if (c.length > 0) text.back() = 'z';
    const Bytes bytes =
        testing::WrittenBytes([&](VectorSink& file) { PutCountedString(file, text); });
    ASSERT_EQ(bytes.size(), c.prefix.size() + c.length);
    EXPECT_EQ(testing::Slice(bytes, 0, c.prefix.size()), c.prefix);
    EXPECT_EQ(std::string(bytes.begin() + c.prefix.size(), bytes.end()), text);
    EXPECT_EQ(CountedStringPrefixSize(c.length), c.prefix.size());

    ByteCursor in(bytes.data(), bytes.size());
    EXPECT_EQ(in.CountedString("a test string"), text);
    // The decoder must have used up exactly the prefix and the text.
    EXPECT_TRUE(in.AtEnd());
  }
}

TEST(CountedString, AbcIsItsLengthThenItsBytes) {
  const Bytes bytes =
      testing::WrittenBytes([](VectorSink& file) { PutCountedString(file, "abc"); });
  EXPECT_EQ(bytes, (Bytes{0x03, 0x61, 0x62, 0x63}));
}

}  // namespace
}  // namespace tarvo::jww
