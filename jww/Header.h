#pragma once
// The settings block at the head of a JWW drawing. This system writes the
// defaults below into every file; the decoder fills the same fields from a
// file written by anyone.
#include <array>
#include <cstdint>
#include <string>

namespace tarvo::jww {

inline constexpr uint32_t kJwwVersion = 600;
/// Files of this version and later carry the extended colours and user line types.
inline constexpr uint32_t kExtendedTablesVersion = 420;

inline constexpr size_t kLayerGroups = 16;
inline constexpr size_t kLayersPerGroup = 16;
inline constexpr size_t kColourSlots = 357;  // 0-9 standard, 100-356 extended
inline constexpr size_t kStandardColours = 10;
inline constexpr size_t kFirstExtendedColour = 100;
inline constexpr size_t kExtendedColours = 257;
inline constexpr size_t kLineTypeSlots = 63;
inline constexpr size_t kRandomLineSlots = 20;
inline constexpr size_t kUserLineTypes = 33;
inline constexpr size_t kUserLineTypeFirstSlot = 28;  // slot 28 + i goes with user line type i
inline constexpr size_t kUserLineTypePitches = 10;
inline constexpr size_t kTextTypes = 10;

template <class T, size_t N>
using Table = std::array<T, N>;
template <class T>
using LayerTable = std::array<std::array<T, kLayersPerGroup>, kLayerGroups>;  // [group][layer]

/// Fields in the declared order of the format. Colours are COLORREF values
/// (red in the low byte). Strings are counted byte strings in the ANSI code page.
struct JwwHeader {
  JwwHeader();  // every default; the table defaults are filled in Header.cpp

  std::string signature = "JwwData.";
  uint32_t version = kJwwVersion;
  std::string memo;
  uint32_t sheetSize = 1;
  Table<uint32_t, 5> dimensionSettings = {2002111, 5, 50150030, 11000000, 4100};
  uint32_t currentLayerGroup = 0;
  Table<uint32_t, kLayerGroups> groupState{};  // 3 marks the current group, 2 the others
  Table<uint32_t, kLayerGroups> groupCurrentLayer{};
  Table<double, kLayerGroups> groupScale{};
  Table<uint32_t, kLayerGroups> groupProtect{};
  LayerTable<uint32_t> layerState{};  // 3 marks the group's current layer, 2 the others
  LayerTable<uint32_t> layerProtect{};
  uint32_t maxLineWidth = 100;
  double printOriginX = 0.0, printOriginY = 0.0;
  double printScale = 1.0;
  uint32_t printRotation = 0;
  uint32_t gridMode = 0;
  double gridMinSpacing = 15.0;
  double gridSpacingX = 5.0, gridSpacingY = 5.0;
  double gridOriginX = 0.0, gridOriginY = 0.0;
  LayerTable<std::string> layerName;
  Table<std::string, kLayerGroups> groupName;
  double shadowLevel = 1.5;
  double shadowLatitude = 36.0;
  uint32_t shadowHoursFlag = 0;
  double wallShadowLevel = 0.0;
  double skyMapLevel = 0.0;
  double skyMapRadius = 50.0;
  uint32_t unit3DFlag = 0;
  double viewScale = 1.0;
  double viewValue1 = 1.0, viewValue2 = 0.0;
  double rangeScale = 1.0;
  double rangeOriginX = 0.0, rangeOriginY = 0.0;
  Table<double, 8> markJumpScale{};
  Table<double, 8> markJumpX{};
  Table<double, 8> markJumpY{};
  Table<int32_t, 8> markJumpGroup{};
  double auxValue = 1.0;
  uint32_t auxFlag = 1;
  Table<double, 10> parallelSpacing = {100, 200, 300, 400, 500, 1000, 2000, 3000, 4000, 5000};
  double parallelEndOffset = 0.0;
  // Indexed by pen colour number; extendedColourName by extended colour n (pen 100 + n).
  Table<uint32_t, kColourSlots> screenColour{};
  Table<uint32_t, kColourSlots> screenWidth{};
  Table<std::string, kColourSlots> extendedColourName;
  Table<uint32_t, kColourSlots> printerColour{};
  Table<uint32_t, kColourSlots> printerWidth{};
  Table<double, kColourSlots> printerPointRadius{};
  Table<uint32_t, kLineTypeSlots> lineTypePattern{};
  Table<uint32_t, kLineTypeSlots> lineTypeUnitDots{};
  Table<uint32_t, kLineTypeSlots> lineTypePitch{};
  Table<uint32_t, kLineTypeSlots> lineTypePrinterPitch{};
  Table<uint32_t, kRandomLineSlots> randomAmplitude{};
  Table<uint32_t, kRandomLineSlots> randomPrinterAmplitude{};
  Table<std::string, kUserLineTypes> userLineTypeName;
  Table<uint32_t, kUserLineTypes> userLineTypeSegments{};
  Table<Table<double, kUserLineTypePitches>, kUserLineTypes> userLineTypePitch{};
  Table<uint32_t, 13> displayFlags{};
  Table<int32_t, 3> eyeHorizontalAngle = {-4500, -4500, -4500};
  // The last value is the one with the bits 0x4041A1D785686A66.
  Table<double, 5> eyeSettings = {2000.0, 1000000.0, 1000000.0, 1000000.0, 35.2643896827547};
  Table<double, 4> lastSizes{};
  uint32_t solidColourFlag = 0;
  uint32_t solidColour = 0x808080;
  Table<double, kTextTypes> textTypeWidth{};  // indexed by text type - 1
  Table<double, kTextTypes> textTypeHeight{};
  Table<double, kTextTypes> textTypeSpacing{};
  Table<uint32_t, kTextTypes> textTypeColour{};
  double textWidth = 3.0, textHeight = 3.0, textSpacing = 0.5;
  uint32_t textColour = 2;
  uint32_t textType = 3;
  double arrangeLineSpacing = 0.0, arrangeCount = 0.0;
  uint32_t textOffsetFlag = 0;
  Table<double, 3> textOffsetX = {-1.0, 0.0, 1.0};
  Table<double, 3> textOffsetY = {-1.0, 0.0, 1.0};
  Table<uint32_t, 14> reserved{};
  uint32_t reservedWord = 0;  // written twice
  Table<double, 5> tailValues{};

  friend bool operator==(const JwwHeader&, const JwwHeader&) = default;
};

}  // namespace tarvo::jww
