/*
 * Checks that numbers are loaded from and stored to memory in little-endian order, for integers,
 * floating-point values and enumerations. The integer loads and one store are evaluated as static
 * assertions, so a wrong result there stops the build. The other cases run as tests and also cover
 * odd addresses, void pointers and the bytes around a stored field.
 */
#include "host/LittleEndian.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tarvo {
namespace {

// The least significant byte comes first, whatever the machine's own order.
constexpr std::array<uint8_t, 8> kBytes = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x88};
static_assert(LoadLE<uint8_t>(kBytes.data()) == 0x01);
static_assert(LoadLE<uint16_t>(kBytes.data()) == 0x0201);
// Starting at the second byte, 02 03 04 05 gives 0x05040302.
static_assert(LoadLE<uint32_t>(kBytes.data() + 1) == 0x05040302);
static_assert(LoadLE<uint64_t>(kBytes.data()) == 0x8807060504030201);
// The last byte, 0x88, has its top bit set, so signed loads that end on it are negative: 07 88 is
// 0x8807, or -30713.
static_assert(LoadLE<int16_t>(kBytes.data() + 6) == int16_t(0x8807));
static_assert(LoadLE<int64_t>(kBytes.data()) < 0);

constexpr std::array<uint8_t, 4> Stored(uint32_t value) {
  std::array<uint8_t, 4> out{};
  StoreLE<uint32_t>(out.data(), value);
  return out;
}
static_assert(Stored(0xA1B2C3D4) == std::array<uint8_t, 4>{0xD4, 0xC3, 0xB2, 0xA1});

// IEEE 754 encodings, written out by hand.
struct FloatCase {
  std::array<uint8_t, 8> bytes;
  double value;
};

TEST(LittleEndian, DoublesFromTheirEncoding) {
  const FloatCase cases[] = {
      {{0, 0, 0, 0, 0, 0, 0xF0, 0x3F}, 1.0},
      {{0, 0, 0, 0, 0, 0, 0, 0xC0}, -2.0},
      {{0, 0, 0, 0, 0, 0, 0, 0x80}, -0.0},
      // The single-precision 0.1 widened: 0x3FB99999A0000000.
      {{0, 0, 0, 0xA0, 0x99, 0x99, 0xB9, 0x3F}, double(0.1f)},
  };
  for (const FloatCase& c : cases) {
    const double loaded = LoadLE<double>(c.bytes.data());
    // Bit patterns are compared because -0.0 == 0.0 holds for doubles, which would hide a lost
    // sign.
    EXPECT_EQ(std::bit_cast<uint64_t>(loaded), std::bit_cast<uint64_t>(c.value)) << c.value;
    std::array<uint8_t, 8> stored{};
    StoreLE<double>(stored.data(), c.value);
    EXPECT_EQ(stored, c.bytes) << c.value;
  }
}

TEST(LittleEndian, FloatFromItsEncoding) {
  const uint8_t bytes[] = {0x00, 0x00, 0xC0, 0x3F};  // 1.5f
  EXPECT_EQ(LoadLE<float>(bytes), 1.5f);
  uint8_t stored[4] = {};
  StoreLE<float>(stored, -1.5f);
  // -1.5f is 0xBFC00000, so its sign and exponent byte lands last.
  EXPECT_EQ(stored[3], 0xBF);
  EXPECT_EQ(stored[2], 0xC0);
}

TEST(LittleEndian, UnalignedFieldsOfAnUntypedRecord) {
  // A record as a host hands it: bytes behind a void pointer, fields at odd offsets.
  std::vector<unsigned char> record(16, 0xEE);
  void* untyped = record.data();
  // The field covers bytes 3 to 6. -2 is 0xFFFFFFFE and is laid down as FE FF FF FF, while bytes 2
  // and 7 keep the 0xEE fill.
  StoreLE<int32_t>(static_cast<char*>(untyped) + 3, -2);
  StoreLE<uint16_t>(untyped, 0xBEEF);
  EXPECT_EQ(LoadLE<int32_t>(static_cast<const char*>(untyped) + 3), -2);
  EXPECT_EQ(LoadLE<uint16_t>(static_cast<const void*>(untyped)), 0xBEEF);
  const std::vector<unsigned char> expected = {0xEF, 0xBE, 0xEE, 0xFE, 0xFF, 0xFF, 0xFF, 0xEE,
                                               0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
  EXPECT_EQ(record, expected);  // neighbours untouched
}

TEST(LittleEndian, StoresOnlyTheNamedWidth) {
  std::array<std::byte, 4> bytes{};
  // Two bytes go to indexes 1 and 2; the zeros on both sides would show a wider store.
  StoreLE<int16_t>(bytes.data() + 1, int16_t(-1));
  EXPECT_EQ(bytes[0], std::byte{0});
  EXPECT_EQ(bytes[1], std::byte{0xFF});
  EXPECT_EQ(bytes[2], std::byte{0xFF});
  EXPECT_EQ(bytes[3], std::byte{0});
  EXPECT_EQ(LoadLE<uint32_t>(bytes.data()), 0x00FFFF00u);
}

enum class Kind : uint16_t { kLine = 0x0102 };

TEST(LittleEndian, Enumerations) {
  const uint8_t bytes[] = {0x02, 0x01};
  EXPECT_EQ(LoadLE<Kind>(bytes), Kind::kLine);
}

}  // namespace
}  // namespace tarvo
