#pragma once
// The header section, field by field in the order of the format.
#include <cstddef>
#include <string>

#include "jww/ByteSink.h"
#include "jww/Header.h"
#include "jww/Put.h"

namespace tarvo::jww {
namespace detail {

/// Pattern, unit dots, pitch and printer pitch of the slots first to last.
template <ByteSink Sink>
void PutLineTypes(Sink& sink, const JwwHeader& h, size_t first, size_t last) {
  for (size_t s = first; s <= last; ++s) {
    Put(sink, h.lineTypePattern[s]);
    Put(sink, h.lineTypeUnitDots[s]);
    Put(sink, h.lineTypePitch[s]);
    Put(sink, h.lineTypePrinterPitch[s]);
  }
}

}  // namespace detail

/// The header section at the sink's current end (14368 bytes with the defaults).
template <ByteSink Sink>
void WriteHeader(Sink& sink, const JwwHeader& header) {
  const JwwHeader& h = header;
  PutBytes(sink, h.signature.data(), h.signature.size());  // the one field without a length
  Put(sink, h.version);
  PutCountedString(sink, h.memo);
  Put(sink, h.sheetSize);
  Put(sink, h.currentLayerGroup);
  for (size_t g = 0; g < kLayerGroups; ++g) {
    Put(sink, h.groupState[g]);
    Put(sink, h.groupCurrentLayer[g]);
    Put(sink, h.groupScale[g]);
    Put(sink, h.groupProtect[g]);
    for (size_t l = 0; l < kLayersPerGroup; ++l) {
      Put(sink, h.layerState[g][l]);
      Put(sink, h.layerProtect[g][l]);
    }
  }
  for (uint32_t value : h.reserved) Put(sink, value);
  for (uint32_t value : h.dimensionSettings) Put(sink, value);
  Put(sink, h.reservedWord);
  Put(sink, h.maxLineWidth);
  Put(sink, h.printOriginX);
  Put(sink, h.printOriginY);
  Put(sink, h.printScale);
  Put(sink, h.printRotation);
  Put(sink, h.gridMode);
  Put(sink, h.gridMinSpacing);
  Put(sink, h.gridSpacingX);
  Put(sink, h.gridSpacingY);
  Put(sink, h.gridOriginX);
  Put(sink, h.gridOriginY);
  for (const auto& group : h.layerName)
    for (const std::string& name : group) PutCountedString(sink, name);
  for (const std::string& name : h.groupName) PutCountedString(sink, name);
  Put(sink, h.shadowLevel);
  Put(sink, h.shadowLatitude);
  Put(sink, h.shadowHoursFlag);
  Put(sink, h.wallShadowLevel);
  Put(sink, h.skyMapLevel);
  Put(sink, h.skyMapRadius);
  Put(sink, h.unit3DFlag);
  Put(sink, h.viewScale);
  Put(sink, h.viewValue1);
  Put(sink, h.viewValue2);
  Put(sink, h.rangeScale);
  Put(sink, h.rangeOriginX);
  Put(sink, h.rangeOriginY);
  for (size_t j = 0; j < h.markJumpScale.size(); ++j) {
    Put(sink, h.markJumpScale[j]);
    Put(sink, h.markJumpX[j]);
    Put(sink, h.markJumpY[j]);
    Put(sink, h.markJumpGroup[j]);
  }
  Put(sink, h.tailValues[0]);
  Put(sink, h.tailValues[1]);
  Put(sink, h.tailValues[2]);
  Put(sink, h.reservedWord);  // the format carries it a second time here
  Put(sink, h.tailValues[3]);
  Put(sink, h.tailValues[4]);
  Put(sink, h.auxValue);
  Put(sink, h.auxFlag);
  for (double spacing : h.parallelSpacing) Put(sink, spacing);
  Put(sink, h.parallelEndOffset);
  for (size_t c = 0; c < kStandardColours; ++c) {
    Put(sink, h.screenColour[c]);
    Put(sink, h.screenWidth[c]);
  }
  for (size_t c = 0; c < kStandardColours; ++c) {
    Put(sink, h.printerColour[c]);
    Put(sink, h.printerWidth[c]);
    Put(sink, h.printerPointRadius[c]);
  }
  detail::PutLineTypes(sink, h, 0, 7);
  // Random lines: the amplitudes take the place of the unit dots.
  for (size_t s = 9; s <= 13; ++s) {
    Put(sink, h.lineTypePattern[s]);
    Put(sink, h.randomAmplitude[s]);
    Put(sink, h.lineTypePitch[s]);
    Put(sink, h.randomPrinterAmplitude[s]);
    Put(sink, h.lineTypePrinterPitch[s]);
  }
  detail::PutLineTypes(sink, h, 14, 17);
  for (uint32_t flag : h.displayFlags) Put(sink, flag);
  for (int32_t angle : h.eyeHorizontalAngle) Put(sink, angle);
  for (double value : h.eyeSettings) Put(sink, value);
  for (double value : h.lastSizes) Put(sink, value);
  Put(sink, h.solidColourFlag);
  Put(sink, h.solidColour);
  if (h.version >= kExtendedTablesVersion) {
    for (size_t n = 0; n < kExtendedColours; ++n) {
      Put(sink, h.screenColour[kFirstExtendedColour + n]);
      Put(sink, h.screenWidth[kFirstExtendedColour + n]);
    }
    // Every extended entry carries the point radius of pen colour 0.
    for (size_t n = 0; n < kExtendedColours; ++n) {
      PutCountedString(sink, h.extendedColourName[n]);
      Put(sink, h.printerColour[kFirstExtendedColour + n]);
      Put(sink, h.printerWidth[kFirstExtendedColour + n]);
      Put(sink, h.printerPointRadius[0]);
    }
    detail::PutLineTypes(sink, h, kUserLineTypeFirstSlot, kUserLineTypeFirstSlot + kUserLineTypes - 1);
    for (size_t i = 0; i < kUserLineTypes; ++i) {
      PutCountedString(sink, h.userLineTypeName[i]);
      Put(sink, h.userLineTypeSegments[i]);
      for (double pitch : h.userLineTypePitch[i]) Put(sink, pitch);
    }
  }
  for (size_t t = 0; t < kTextTypes; ++t) {
    Put(sink, h.textTypeWidth[t]);
    Put(sink, h.textTypeHeight[t]);
    Put(sink, h.textTypeSpacing[t]);
    Put(sink, h.textTypeColour[t]);
  }
  Put(sink, h.textWidth);
  Put(sink, h.textHeight);
  Put(sink, h.textSpacing);
  Put(sink, h.textColour);
  Put(sink, h.textType);
  Put(sink, h.arrangeLineSpacing);
  Put(sink, h.arrangeCount);
  Put(sink, h.textOffsetFlag);
  for (double offset : h.textOffsetX) Put(sink, offset);
  for (double offset : h.textOffsetY) Put(sink, offset);
}

}  // namespace tarvo::jww
