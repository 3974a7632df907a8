#pragma once
// The host's pen, brush and font records as bytes, and their fields read by
// offset: the layouts are fixed, while a struct's padding may differ between
// the 32- and 64-bit builds.
#include <cstdint>
#include <cstring>
#include <string>

#include "host/LittleEndian.h"
#include "host/PlotContext.h"

namespace tarvo {

inline uint32_t ReadUint32At(const void* record, int offset) {
  return LoadLE<uint32_t>(static_cast<const unsigned char*>(record) + offset);
}

inline int32_t ReadInt32At(const void* record, int offset) {
  return LoadLE<int32_t>(static_cast<const unsigned char*>(record) + offset);
}

/// The host's 64-byte pen description.
struct PenDescription {
  unsigned char bytes[kPenBytes] = {};
  /// A copy of the host's record.
  static PenDescription Of(const void* record) {
    PenDescription pen;
    std::memcpy(pen.bytes, record, sizeof pen.bytes);
    return pen;
  }
  static PenDescription Make(uint32_t colour, uint32_t width) {
    PenDescription pen;
    StoreLE<uint32_t>(pen.bytes + kPenWidthOffset, width);
    StoreLE<uint32_t>(pen.bytes + kPenColourOffset, colour);
    return pen;
  }
};

/// The host's 12-byte brush description.
struct BrushDescription {
  unsigned char bytes[kBrushBytes] = {};
  /// A copy of the host's record.
  static BrushDescription Of(const void* record) {
    BrushDescription brush;
    std::memcpy(brush.bytes, record, sizeof brush.bytes);
    return brush;
  }
  static BrushDescription Make(uint32_t colour) {
    BrushDescription brush;
    StoreLE<uint32_t>(brush.bytes + kBrushColourOffset, colour);
    return brush;
  }
};

/// A LOGFONTA.
struct FontDescription {
  unsigned char bytes[kLogFontBytes] = {};
  /// A copy of the host's record.
  static FontDescription Of(const void* record) {
    FontDescription font;
    std::memcpy(font.bytes, record, sizeof font.bytes);
    return font;
  }
  static FontDescription Make(int32_t height, int32_t width, int32_t escapement,
                              int32_t orientation, const std::string& faceName) {
    FontDescription font;
    StoreLE<int32_t>(font.bytes + kLogFontHeightOffset, height);
    StoreLE<int32_t>(font.bytes + kLogFontWidthOffset, width);
    StoreLE<int32_t>(font.bytes + kLogFontEscapementOffset, escapement);
    StoreLE<int32_t>(font.bytes + kLogFontOrientationOffset, orientation);
    std::memcpy(font.bytes + kLogFontFaceNameOffset, faceName.data(),
                faceName.size() < kLogFontFaceNameBytes ? faceName.size() : kLogFontFaceNameBytes);
    return font;
  }
};

/// A COLORREF from red, green, blue.
constexpr uint32_t Rgb(uint32_t red, uint32_t green, uint32_t blue) {
  return (red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16);
}

}  // namespace tarvo
