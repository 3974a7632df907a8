/*
 * Tells whether an EMF record can be read by offset, and returns the reason as text, with an empty
 * string for a pass. CheckRecordLayout first tests the size against a minimum for the type, then
 * hands the record to the helper for its family; CheckHeaderLayout does the same job for the
 * header record. Each helper proves that a count field lies inside the record before reading it,
 * and only then uses the count to bound the array behind it. Counts and offsets are widened to 64
 * bits before they are multiplied or added. Nothing is stored between calls.
 */
#include "tools/emf/RecordChecks.h"

#include <uemf.h>

#include "tools/emf/Bytes.h"

namespace tarvo::emf {
namespace {

// Offsets shared by the record families below (after the 8-byte type and
// size and, where present, the 16-byte bounds rectangle).
constexpr uint64_t kPolyCountOffset = 24;
// Single-figure records have one count at 24, so their points begin right behind it.
constexpr uint64_t kPolyPointsOffset = 28;
// Poly-polygon records hold two counts, figures at 24 and points at 28, so the list of counts per
// figure begins here and the points follow that list.
constexpr uint64_t kPolyPolyCountsOffset = 32;
constexpr uint64_t kObjectIndexOffset = 8;
constexpr uint64_t kTextRecordCore = 36;  // type, size, bounds, mode, two scales
constexpr uint64_t kEmrTextCore = 20;     // reference point, nChars, offString, fOptions
constexpr uint64_t kExtPenEntriesOffset = 48;
// The dash count at 48 is the last fixed field; the entries follow it.
constexpr uint64_t kExtPenFixed = 52;
constexpr uint64_t kLogFontWBytes = 92;
constexpr uint32_t kLastStockObject = 0x80000013;  // DC_PEN

std::string Bytes(uint64_t n) { return std::to_string(n) + " bytes"; }

std::string TooShort(uint32_t size, uint64_t fixed) {
  return "record of " + Bytes(size) + " is shorter than its fixed part of " + Bytes(fixed);
}

// Used for records with one point list. Three 16-bit points need 28 + 3 * 4 = 40 bytes.
std::string PointArray(const char* record, uint32_t size, uint64_t pointBytes) {
  if (size < kPolyPointsOffset) return TooShort(size, kPolyPointsOffset);
  // The 64-bit type matters: 0x20000000 points of 8 bytes make 2^32, which would wrap to 0 in 32
  // bits and pass the test below.
  uint64_t count = U32At(record, kPolyCountOffset);
  if (kPolyPointsOffset + count * pointBytes > size)
    return std::to_string(count) + " points of " + Bytes(pointBytes) +
           " do not fit in the record's " + Bytes(size);
  return {};
}

// Two figures of 3 and 4 points at 4 bytes each need 32 + 2 * 4 + 7 * 4 = 68 bytes.
std::string PolyPointArray(const char* record, uint32_t size, uint64_t pointBytes) {
  if (size < kPolyPolyCountsOffset) return TooShort(size, kPolyPolyCountsOffset);
  uint64_t polys = U32At(record, kPolyCountOffset);
  uint64_t points = U32At(record, kPolyCountOffset + 4);
  uint64_t needed = kPolyPolyCountsOffset + polys * 4 + points * pointBytes;
  // This has to come before the summing loop, which reads all the figure counts and would
  // otherwise run past the record.
  if (needed > size)
    return std::to_string(polys) + " figure counts and " + std::to_string(points) + " points of " +
           Bytes(pointBytes) + " do not fit in the record's " + Bytes(size);
  uint64_t sum = 0;
  for (uint64_t i = 0; i < polys; ++i) sum += U32At(record, kPolyPolyCountsOffset + 4 * i);
  // A reader that walks figure by figure advances by these counts, so a larger sum would take it
  // beyond the points whose room was just checked.
  if (sum != points)
    return "figure counts add up to " + std::to_string(sum) + " points, not the record's " +
           std::to_string(points);
  return {};
}

// Each point also has one type byte, stored after all the points. Five 16-bit points need 28 + 5 *
// (4 + 1) = 53 bytes, which a padded record of 56 holds.
std::string PolyDraw(const char* record, uint32_t size, uint64_t pointBytes) {
  if (size < kPolyPointsOffset) return TooShort(size, kPolyPointsOffset);
  uint64_t count = U32At(record, kPolyCountOffset);
  if (kPolyPointsOffset + count * (pointBytes + 1) > size)
    return std::to_string(count) + " points with their types do not fit in the record's " +
           Bytes(size);
  return {};
}

// The high bit separates stock objects from entries of the handle table. With a handle count of 3,
// only 1 and 2 are accepted as table entries.
std::string ObjectIndex(uint32_t index, uint32_t handleCount, bool stockAllowed) {
  if (index & 0x80000000u) {
    // The accepted stock range runs from 0x80000000 to 0x80000013 inclusive.
    if (stockAllowed && index <= kLastStockObject) return {};
    return "object index " + std::to_string(index) + " is no stock object";
  }
  if (index == 0) return "object index 0 is reserved for the metafile itself";
  if (index >= handleCount)
    return "object index " + std::to_string(index) + " is beyond the header's handle count " +
           std::to_string(handleCount);
  return {};
}

// A new object needs a slot of its own in the table, so stock indices are refused here even though
// selecting one is allowed.
std::string CreatedObject(const char* record, uint32_t size, uint32_t handleCount) {
  if (size < kObjectIndexOffset + 4) return TooShort(size, kObjectIndexOffset + 4);
  return ObjectIndex(U32At(record, kObjectIndexOffset), handleCount, false);
}

// The fixed part is 56 bytes. An optional 16-byte rectangle comes next, then the 4-byte offset of
// the spacing array, so variable data can start at 60 without the rectangle or at 76 with it.
std::string Text(const char* record, uint32_t size, uint64_t charBytes) {
  uint64_t fixed = kTextRecordCore + kEmrTextCore;
  if (size < fixed) return TooShort(size, fixed);
  uint64_t chars = U32At(record, kTextRecordCore + 8);
  uint64_t offString = U32At(record, kTextRecordCore + 12);
  uint32_t options = U32At(record, kTextRecordCore + 16);
  uint64_t offDxField = fixed + ((options & U_ETO_NO_RECT) ? 0 : 16);
  // The options decide where this field lies, so the size is tested a second time once they are
  // known.
  if (offDxField + 4 > size) return TooShort(size, offDxField + 4);
  // An empty text may carry any offset, as no character is read through it. Five UTF-16 characters
  // at offset 76 end at 86.
  if (chars > 0 && (offString < offDxField + 4 || offString + chars * charBytes > size))
    return "text of " + std::to_string(chars) + " characters at offset " +
           std::to_string(offString) + " lies outside the record's " + Bytes(size);
  uint64_t offDx = U32At(record, offDxField);
  // Offset 0 means that the record has no spacing array. Five characters need 20 bytes of
  // advances, or 40 with ETO_PDY.
  if (offDx != 0) {
    // With ETO_PDY every character carries a horizontal and a vertical advance.
    uint64_t entries = chars * ((options & U_ETO_PDY) ? 2 : 1);
    if (offDx < offDxField + 4 || offDx + entries * 4 > size)
      return "spacing array of " + std::to_string(entries) + " entries at offset " +
             std::to_string(offDx) + " lies outside the record's " + Bytes(size);
  }
  return {};
}

// The fixed part of each record that the replay reads by offset; checked
// here so that the replay's reads never depend on another library's checks.
uint32_t FixedSize(uint32_t type) {
  // Types not listed get 8, the type and size fields alone. Those with counts or strings test
  // their longer fixed part in their own helper.
  switch (type) {
    case U_EMR_SETMAPMODE:
    case U_EMR_SETPOLYFILLMODE:
    case U_EMR_SETTEXTALIGN:
    case U_EMR_SETTEXTCOLOR:
    case U_EMR_SETARCDIRECTION:
    case U_EMR_RESTOREDC:
    case U_EMR_CREATEPALETTE:
    case U_EMR_CREATECOLORSPACE:
    case U_EMR_CREATECOLORSPACEW:
      return 12;
    case U_EMR_SETWINDOWEXTEX:
    case U_EMR_SETWINDOWORGEX:
    case U_EMR_SETVIEWPORTEXTEX:
    case U_EMR_SETVIEWPORTORGEX:
    case U_EMR_MOVETOEX:
    case U_EMR_LINETO:
      return 16;
    case U_EMR_SCALEVIEWPORTEXTEX:
    case U_EMR_SCALEWINDOWEXTEX:
    case U_EMR_CREATEBRUSHINDIRECT:
    case U_EMR_RECTANGLE:
    case U_EMR_ELLIPSE:
      return 24;
    case U_EMR_CREATEPEN:
    case U_EMR_ANGLEARC:
      return 28;
    case U_EMR_SETWORLDTRANSFORM:
    case U_EMR_ROUNDRECT:
    case U_EMR_CREATEMONOBRUSH:
    case U_EMR_CREATEDIBPATTERNBRUSHPT:
      return 32;
    case U_EMR_MODIFYWORLDTRANSFORM:
      return 36;
    case U_EMR_ARC:
    case U_EMR_ARCTO:
    case U_EMR_CHORD:
    case U_EMR_PIE:
      return 40;
    default:
      return 8;
  }
}

}  // namespace

std::string CheckHeaderLayout(const char* record, uint32_t size) {
  constexpr uint64_t kFixed = 88;
  // Also covers each fixed field read below, the last being the device height in millimetres at 84
  // to 87.
  if (size < kFixed) return TooShort(size, kFixed);
  if (U32At(record, 40) != U_ENHMETA_SIGNATURE) return "no EMF signature in the header";
  uint64_t descChars = U32At(record, 60);
  uint64_t descOffset = U32At(record, 64);
  // Characters are 2 bytes wide, and the text may not overlap the fixed fields. Ten characters at
  // offset 100 need a header of 120 bytes.
  if (descChars > 0 && (descOffset < kFixed || descOffset + descChars * 2 > size))
    return "description of " + std::to_string(descChars) + " characters at offset " +
           std::to_string(descOffset) + " lies outside the header's " + Bytes(size);
  // The optional pixel-format fields follow the fixed part unless the
  // description already starts there.
  if (size >= 100 && (descChars == 0 || descOffset >= 100)) {
    // A byte count of 0 means that there is no pixel format, and its offset is then ignored.
    uint64_t pfBytes = U32At(record, 88);
    uint64_t pfOffset = U32At(record, 92);
    if (pfBytes > 0 && (pfOffset < kFixed || pfOffset + pfBytes > size))
      return "pixel format of " + Bytes(pfBytes) + " at offset " + std::to_string(pfOffset) +
             " lies outside the header's " + Bytes(size);
  }
  // Zero is refused along with negative values, for all four of the pixel and millimetre
  // dimensions.
  if (I32At(record, 72) <= 0 || I32At(record, 76) <= 0 || I32At(record, 80) <= 0 ||
      I32At(record, 84) <= 0)
    return "reference device of " + std::to_string(I32At(record, 72)) + "x" +
           std::to_string(I32At(record, 76)) + " pixels and " + std::to_string(I32At(record, 80)) +
           "x" + std::to_string(I32At(record, 84)) + " mm is not a positive size";
  return {};
}

std::string CheckRecordLayout(const char* record, uint32_t type, uint32_t size,
                              uint32_t handleCount) {
  if (size % 4 != 0) return "record size " + std::to_string(size) + " is not a multiple of 4";
  // Must precede the switch: the branches for simple records make no size test of their own before
  // accepting them.
  if (size < FixedSize(type)) return TooShort(size, FixedSize(type));
  switch (type) {
    case U_EMR_POLYBEZIER:
    case U_EMR_POLYGON:
    case U_EMR_POLYLINE:
    case U_EMR_POLYBEZIERTO:
    case U_EMR_POLYLINETO:
      // 8 bytes hold a pair of 32-bit coordinates; the variants ending in 16 use 4 bytes for a
      // pair.
      return PointArray(record, size, 8);
    case U_EMR_POLYBEZIER16:
    case U_EMR_POLYGON16:
    case U_EMR_POLYLINE16:
    case U_EMR_POLYBEZIERTO16:
    case U_EMR_POLYLINETO16:
      return PointArray(record, size, 4);
    case U_EMR_POLYPOLYLINE:
    case U_EMR_POLYPOLYGON:
      return PolyPointArray(record, size, 8);
    case U_EMR_POLYPOLYLINE16:
    case U_EMR_POLYPOLYGON16:
      return PolyPointArray(record, size, 4);
    case U_EMR_POLYDRAW:
      return PolyDraw(record, size, 8);
    case U_EMR_POLYDRAW16:
      return PolyDraw(record, size, 4);
    case U_EMR_EXTTEXTOUTA:
      return Text(record, size, 1);
    case U_EMR_EXTTEXTOUTW:
      return Text(record, size, 2);
    case U_EMR_CREATEPEN:
    case U_EMR_CREATEBRUSHINDIRECT:
    case U_EMR_CREATEMONOBRUSH:
    case U_EMR_CREATEDIBPATTERNBRUSHPT:
    case U_EMR_CREATEPALETTE:
    case U_EMR_CREATECOLORSPACE:
    case U_EMR_CREATECOLORSPACEW:
      return CreatedObject(record, size, handleCount);
    case U_EMR_EXTCREATEFONTINDIRECTW: {
      // 8 + 4 + 92 = 104 bytes: type and size, object index, then the font description.
      if (size < kObjectIndexOffset + 4 + kLogFontWBytes)
        return TooShort(size, kObjectIndexOffset + 4 + kLogFontWBytes);
      return CreatedObject(record, size, handleCount);
    }
    case U_EMR_EXTCREATEPEN: {
      if (size < kExtPenFixed) return TooShort(size, kExtPenFixed);
      uint64_t entries = U32At(record, kExtPenEntriesOffset);
      // Four dash entries need 52 + 16 = 68 bytes.
      if (kExtPenFixed + entries * 4 > size)
        return std::to_string(entries) + " dash entries do not fit in the record's " + Bytes(size);
      return CreatedObject(record, size, handleCount);
    }
    case U_EMR_SELECTOBJECT:
    case U_EMR_DELETEOBJECT:
      // FixedSize gives 8 for these two types, so the index at 8 to 11 still needs its own size
      // test.
      if (size < kObjectIndexOffset + 4) return TooShort(size, kObjectIndexOffset + 4);
      return ObjectIndex(U32At(record, kObjectIndexOffset), handleCount, true);
    default:
      return {};
  }
}

}  // namespace tarvo::emf
