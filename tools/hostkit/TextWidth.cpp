/*
 * Measures UTF-8 text in terminal columns so that tables line up. The text is decoded one code
 * point at a time, and each is looked up in two fixed range tables; padding is the difference
 * between the wanted and the measured width.
 */
#include "tools/hostkit/TextWidth.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace tarvo::hostkit {
namespace {

// Both ends belong to the range.
struct Range {
  char32_t first, last;
};

// Wide (W) and fullwidth (F) blocks of the East Asian width property.
constexpr Range kWide[] = {
    {0x1100, 0x115F},   {0x231A, 0x231B},   {0x2329, 0x232A},   {0x23E9, 0x23EC},
    {0x2E80, 0x303E},   {0x3041, 0x3096},   {0x309B, 0x33FF},   {0x3400, 0x4DBF},
    {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},   {0xA960, 0xA97F},   {0xAC00, 0xD7A3},
    {0xF900, 0xFAFF},   {0xFE10, 0xFE19},   {0xFE30, 0xFE6F},   {0xFF00, 0xFF60},
    {0xFFE0, 0xFFE6},   {0x16FE0, 0x18AFF}, {0x1B000, 0x1B2FF}, {0x1F300, 0x1F64F},
    {0x1F900, 0x1F9FF}, {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
};

// Marks that combine with the character before them.
constexpr Range kZero[] = {
    {0x0300, 0x036F}, {0x200B, 0x200F}, {0x20D0, 0x20FF},
    {0x3099, 0x309A}, {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F},
};

template <size_t N>
bool In(const Range (&ranges)[N], char32_t c) {
  return std::any_of(std::begin(ranges), std::end(ranges),
                     [c](const Range& r) { return c >= r.first && c <= r.last; });
}

// The code point at text[k], advancing k; false (k advanced by one) for a
// byte that does not start a well-formed sequence.
bool Decode(std::string_view text, size_t& k, char32_t& c) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(k);
  // The lead byte's high bits give the sequence length; 0 marks a stray continuation byte or an
  // invalid lead.
  size_t length = lead < 0x80           ? 1
                  : (lead >> 5) == 0x6  ? 2
                  : (lead >> 4) == 0xE  ? 3
                  : (lead >> 3) == 0x1E ? 4
                                        : 0;
  if (length == 0 || k + length > text.size()) {
    ++k;
    return false;
  }
  // The mask keeps the lead's payload bits: 0x0F for length 3. The bytes E3 81 82 give 3, then
  // 0xC1, then 0x3042, which lies in a wide range and takes two columns.
  char32_t value = length == 1 ? lead : lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    if ((byte(k + i) & 0xC0) != 0x80) {
      // Only the lead is skipped, so the byte that broke the sequence is decoded afresh and an
      // ASCII letter there is not lost.
      ++k;
      return false;
    }
    value = (value << 6) | (byte(k + i) & 0x3F);
  }
  // Indexed by length: a value below the entry was encoded in more bytes than it needs. C0 80
  // decodes to 0, less than 0x80, and is refused.
  static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (value < kSmallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    ++k;
    return false;
  }
  k += length;
  c = value;
  return true;
}

}  // namespace

int TextColumns(std::string_view utf8) {
  int columns = 0;
  for (size_t k = 0; k < utf8.size();) {
    char32_t c = 0;
    if (!Decode(utf8, k, c)) {
      ++columns;
      continue;
    }
    columns += In(kZero, c) ? 0 : In(kWide, c) ? 2 : 1;
  }
  return columns;
}

std::string_view::size_type PaddingFor(std::string_view utf8, int columns) {
  const int used = TextColumns(utf8);
  // Compared before subtracting, since a negative difference would become a huge unsigned count. A
  // text of 4 columns in a field of 10 needs 6 spaces.
  return used >= columns ? 0 : static_cast<std::string_view::size_type>(columns - used);
}

}  // namespace tarvo::hostkit
