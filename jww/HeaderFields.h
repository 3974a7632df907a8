#pragma once
// The header section's one field list, in the order of the format. The writer
// and the decoder both run VisitHeader, each with an Io of its own, so the two
// cannot drift apart:
//   io.Field(value, what)       a u32, i32 or double
//   io.Text(text, what)         a CountedString
//   io.Signature(text, what)    the signature's 8 bytes, the one field without a length
//   io.Repeat(value, what)      a field the format stores a second time: written
//                               again, read and dropped (the first one stands)
//   io.SharedRadius(n, value, what)  the point radius of extended colour n, which
//                               the writer takes from pen colour 0 for all of them
// `what` names the field in the decoder's messages. Header is JwwHeader for the
// decoder and const JwwHeader for the writer. An Io is a small handle, taken
// by value like an output iterator: it refers to its sink or cursor and keeps
// no state of its own, so that the sink stays in a register while the writer
// puts field after field.
#include <cstddef>

#include "jww/Header.h"

namespace tarvo::jww {

namespace detail {

/// Pattern, unit dots, pitch and printer pitch of the slots first to last.
template <class Io, class Header>
void VisitLineTypes(Io io, Header& h, size_t first, size_t last) {
  for (size_t s = first; s <= last; ++s) {
    io.Field(h.lineTypePattern[s], "lineTypePattern");
    io.Field(h.lineTypeUnitDots[s], "lineTypeUnitDots");
    io.Field(h.lineTypePitch[s], "lineTypePitch");
    io.Field(h.lineTypePrinterPitch[s], "lineTypePrinterPitch");
  }
}

}  // namespace detail

template <class Io, class Header>
void VisitHeader(Io io, Header& h) {
  io.Signature(h.signature, "the signature");
  io.Field(h.version, "version");
  io.Text(h.memo, "memo");
  io.Field(h.sheetSize, "sheetSize");
  io.Field(h.currentLayerGroup, "currentLayerGroup");
  for (size_t g = 0; g < kLayerGroups; ++g) {
    io.Field(h.groupState[g], "groupState");
    io.Field(h.groupCurrentLayer[g], "groupCurrentLayer");
    io.Field(h.groupScale[g], "groupScale");
    io.Field(h.groupProtect[g], "groupProtect");
    for (size_t l = 0; l < kLayersPerGroup; ++l) {
      io.Field(h.layerState[g][l], "layerState");
      io.Field(h.layerProtect[g][l], "layerProtect");
    }
  }
  for (auto& value : h.reserved) io.Field(value, "reserved");
  for (auto& value : h.dimensionSettings) io.Field(value, "dimensionSettings");
  io.Field(h.reservedWord, "reservedWord");
  io.Field(h.maxLineWidth, "maxLineWidth");
  io.Field(h.printOriginX, "printOriginX");
  io.Field(h.printOriginY, "printOriginY");
  io.Field(h.printScale, "printScale");
  io.Field(h.printRotation, "printRotation");
  io.Field(h.gridMode, "gridMode");
  io.Field(h.gridMinSpacing, "gridMinSpacing");
  io.Field(h.gridSpacingX, "gridSpacingX");
  io.Field(h.gridSpacingY, "gridSpacingY");
  io.Field(h.gridOriginX, "gridOriginX");
  io.Field(h.gridOriginY, "gridOriginY");
  for (auto& group : h.layerName)  // group-major: group 0 layers 0 to 15, then group 1, ...
    for (auto& name : group) io.Text(name, "a layer name");
  for (auto& name : h.groupName) io.Text(name, "a layer group name");
  io.Field(h.shadowLevel, "shadowLevel");
  io.Field(h.shadowLatitude, "shadowLatitude");
  io.Field(h.shadowHoursFlag, "shadowHoursFlag");
  io.Field(h.wallShadowLevel, "wallShadowLevel");
  io.Field(h.skyMapLevel, "skyMapLevel");
  io.Field(h.skyMapRadius, "skyMapRadius");
  io.Field(h.unit3DFlag, "unit3DFlag");
  io.Field(h.viewScale, "viewScale");
  io.Field(h.viewValue1, "viewValue1");
  io.Field(h.viewValue2, "viewValue2");
  io.Field(h.rangeScale, "rangeScale");
  io.Field(h.rangeOriginX, "rangeOriginX");
  io.Field(h.rangeOriginY, "rangeOriginY");
  for (size_t j = 0; j < h.markJumpScale.size(); ++j) {
    io.Field(h.markJumpScale[j], "markJumpScale");
    io.Field(h.markJumpX[j], "markJumpX");
    io.Field(h.markJumpY[j], "markJumpY");
    io.Field(h.markJumpGroup[j], "markJumpGroup");
  }
  io.Field(h.tailValues[0], "tailValues");
  io.Field(h.tailValues[1], "tailValues");
  io.Field(h.tailValues[2], "tailValues");
  io.Repeat(h.reservedWord, "the second reservedWord");
  io.Field(h.tailValues[3], "tailValues");
  io.Field(h.tailValues[4], "tailValues");
  io.Field(h.auxValue, "auxValue");
  io.Field(h.auxFlag, "auxFlag");
  for (auto& spacing : h.parallelSpacing) io.Field(spacing, "parallelSpacing");
  io.Field(h.parallelEndOffset, "parallelEndOffset");
  for (size_t c = 0; c < kStandardColours; ++c) {
    io.Field(h.screenColour[c], "screenColour");
    io.Field(h.screenWidth[c], "screenWidth");
  }
  for (size_t c = 0; c < kStandardColours; ++c) {
    io.Field(h.printerColour[c], "printerColour");
    io.Field(h.printerWidth[c], "printerWidth");
    io.Field(h.printerPointRadius[c], "printerPointRadius");
  }
  detail::VisitLineTypes(io, h, 0, 7);
  // Random lines: the amplitudes take the place of the unit dots.
  for (size_t s = 9; s <= 13; ++s) {
    io.Field(h.lineTypePattern[s], "lineTypePattern");
    io.Field(h.randomAmplitude[s], "randomAmplitude");
    io.Field(h.lineTypePitch[s], "lineTypePitch");
    io.Field(h.randomPrinterAmplitude[s], "randomPrinterAmplitude");
    io.Field(h.lineTypePrinterPitch[s], "lineTypePrinterPitch");
  }
  detail::VisitLineTypes(io, h, 14, 17);
  for (auto& flag : h.displayFlags) io.Field(flag, "displayFlags");
  for (auto& angle : h.eyeHorizontalAngle) io.Field(angle, "eyeHorizontalAngle");
  for (auto& value : h.eyeSettings) io.Field(value, "eyeSettings");
  for (auto& value : h.lastSizes) io.Field(value, "lastSizes");
  io.Field(h.solidColourFlag, "solidColourFlag");
  io.Field(h.solidColour, "solidColour");
  // The version was read above, so the decoder takes this turn by the file's own.
  if (h.version >= kExtendedTablesVersion) {
    for (size_t n = 0; n < kExtendedColours; ++n) {
      io.Field(h.screenColour[kFirstExtendedColour + n], "an extended screen colour");
      io.Field(h.screenWidth[kFirstExtendedColour + n], "an extended screen width");
    }
    // Names by extended colour n, values by pen colour 100 + n.
    for (size_t n = 0; n < kExtendedColours; ++n) {
      io.Text(h.extendedColourName[n], "an extended colour name");
      io.Field(h.printerColour[kFirstExtendedColour + n], "an extended printer colour");
      io.Field(h.printerWidth[kFirstExtendedColour + n], "an extended printer width");
      io.SharedRadius(n, h.printerPointRadius[0], "an extended point radius");
    }
    detail::VisitLineTypes(io, h, kUserLineTypeFirstSlot,
                           kUserLineTypeFirstSlot + kUserLineTypes - 1);
    for (size_t i = 0; i < kUserLineTypes; ++i) {
      io.Text(h.userLineTypeName[i], "a user line type name");
      io.Field(h.userLineTypeSegments[i], "userLineTypeSegments");
      for (auto& pitch : h.userLineTypePitch[i]) io.Field(pitch, "userLineTypePitch");
    }
  }
  for (size_t t = 0; t < kTextTypes; ++t) {
    io.Field(h.textTypeWidth[t], "textTypeWidth");
    io.Field(h.textTypeHeight[t], "textTypeHeight");
    io.Field(h.textTypeSpacing[t], "textTypeSpacing");
    io.Field(h.textTypeColour[t], "textTypeColour");
  }
  io.Field(h.textWidth, "textWidth");
  io.Field(h.textHeight, "textHeight");
  io.Field(h.textSpacing, "textSpacing");
  io.Field(h.textColour, "textColour");
  io.Field(h.textType, "textType");
  io.Field(h.arrangeLineSpacing, "arrangeLineSpacing");
  io.Field(h.arrangeCount, "arrangeCount");
  io.Field(h.textOffsetFlag, "textOffsetFlag");
  for (auto& offset : h.textOffsetX) io.Field(offset, "textOffsetX");
  for (auto& offset : h.textOffsetY) io.Field(offset, "textOffsetY");
}

}  // namespace tarvo::jww
