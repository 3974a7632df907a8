// The header section, read field by field in the order of the format.
#include "jww/ReaderSections.h"

namespace tarvo::jww::detail {
namespace {

/// Pattern, unit dots, pitch and printer pitch of the slots first to last.
void ReadLineTypes(ByteCursor& in, JwwHeader& h, size_t first, size_t last) {
  for (size_t s = first; s <= last; ++s) {
    in.Get(h.lineTypePattern[s], "lineTypePattern");
    in.Get(h.lineTypeUnitDots[s], "lineTypeUnitDots");
    in.Get(h.lineTypePitch[s], "lineTypePitch");
    in.Get(h.lineTypePrinterPitch[s], "lineTypePrinterPitch");
  }
}

}  // namespace

void ReadHeader(ByteCursor& in, JwwHeader& h,
                std::array<double, kExtendedColours>& extendedPointRadius) {
  const std::string signature = in.Bytes(8, "the signature");
  if (signature != "JwwData.") in.Fail(0, "not a JWW drawing (no \"JwwData.\" signature)");
  h.signature = signature;
  in.Get(h.version, "version");
  h.memo = in.CountedString("memo");
  in.Get(h.sheetSize, "sheetSize");
  in.Get(h.currentLayerGroup, "currentLayerGroup");
  for (size_t g = 0; g < kLayerGroups; ++g) {
    in.Get(h.groupState[g], "groupState");
    in.Get(h.groupCurrentLayer[g], "groupCurrentLayer");
    in.Get(h.groupScale[g], "groupScale");
    in.Get(h.groupProtect[g], "groupProtect");
    for (size_t l = 0; l < kLayersPerGroup; ++l) {
      in.Get(h.layerState[g][l], "layerState");
      in.Get(h.layerProtect[g][l], "layerProtect");
    }
  }
  for (uint32_t& value : h.reserved) in.Get(value, "reserved");
  for (uint32_t& value : h.dimensionSettings) in.Get(value, "dimensionSettings");
  in.Get(h.reservedWord, "reservedWord");
  in.Get(h.maxLineWidth, "maxLineWidth");
  in.Get(h.printOriginX, "printOriginX");
  in.Get(h.printOriginY, "printOriginY");
  in.Get(h.printScale, "printScale");
  in.Get(h.printRotation, "printRotation");
  in.Get(h.gridMode, "gridMode");
  in.Get(h.gridMinSpacing, "gridMinSpacing");
  in.Get(h.gridSpacingX, "gridSpacingX");
  in.Get(h.gridSpacingY, "gridSpacingY");
  in.Get(h.gridOriginX, "gridOriginX");
  in.Get(h.gridOriginY, "gridOriginY");
  for (auto& group : h.layerName)
    for (std::string& name : group) name = in.CountedString("a layer name");
  for (std::string& name : h.groupName) name = in.CountedString("a layer group name");
  in.Get(h.shadowLevel, "shadowLevel");
  in.Get(h.shadowLatitude, "shadowLatitude");
  in.Get(h.shadowHoursFlag, "shadowHoursFlag");
  in.Get(h.wallShadowLevel, "wallShadowLevel");
  in.Get(h.skyMapLevel, "skyMapLevel");
  in.Get(h.skyMapRadius, "skyMapRadius");
  in.Get(h.unit3DFlag, "unit3DFlag");
  in.Get(h.viewScale, "viewScale");
  in.Get(h.viewValue1, "viewValue1");
  in.Get(h.viewValue2, "viewValue2");
  in.Get(h.rangeScale, "rangeScale");
  in.Get(h.rangeOriginX, "rangeOriginX");
  in.Get(h.rangeOriginY, "rangeOriginY");
  for (size_t j = 0; j < h.markJumpScale.size(); ++j) {
    in.Get(h.markJumpScale[j], "markJumpScale");
    in.Get(h.markJumpX[j], "markJumpX");
    in.Get(h.markJumpY[j], "markJumpY");
    in.Get(h.markJumpGroup[j], "markJumpGroup");
  }
  in.Get(h.tailValues[0], "tailValues");
  in.Get(h.tailValues[1], "tailValues");
  in.Get(h.tailValues[2], "tailValues");
  // The format stores the reserved word a second time; the first one is kept.
  in.Get<uint32_t>("the second reservedWord");
  in.Get(h.tailValues[3], "tailValues");
  in.Get(h.tailValues[4], "tailValues");
  in.Get(h.auxValue, "auxValue");
  in.Get(h.auxFlag, "auxFlag");
  for (double& spacing : h.parallelSpacing) in.Get(spacing, "parallelSpacing");
  in.Get(h.parallelEndOffset, "parallelEndOffset");
  for (size_t c = 0; c < kStandardColours; ++c) {
    in.Get(h.screenColour[c], "screenColour");
    in.Get(h.screenWidth[c], "screenWidth");
  }
  for (size_t c = 0; c < kStandardColours; ++c) {
    in.Get(h.printerColour[c], "printerColour");
    in.Get(h.printerWidth[c], "printerWidth");
    in.Get(h.printerPointRadius[c], "printerPointRadius");
  }
  ReadLineTypes(in, h, 0, 7);
  for (size_t s = 9; s <= 13; ++s) {
    in.Get(h.lineTypePattern[s], "lineTypePattern");
    in.Get(h.randomAmplitude[s], "randomAmplitude");
    in.Get(h.lineTypePitch[s], "lineTypePitch");
    in.Get(h.randomPrinterAmplitude[s], "randomPrinterAmplitude");
    in.Get(h.lineTypePrinterPitch[s], "lineTypePrinterPitch");
  }
  ReadLineTypes(in, h, 14, 17);
  for (uint32_t& flag : h.displayFlags) in.Get(flag, "displayFlags");
  for (int32_t& angle : h.eyeHorizontalAngle) in.Get(angle, "eyeHorizontalAngle");
  for (double& value : h.eyeSettings) in.Get(value, "eyeSettings");
  for (double& value : h.lastSizes) in.Get(value, "lastSizes");
  in.Get(h.solidColourFlag, "solidColourFlag");
  in.Get(h.solidColour, "solidColour");
  extendedPointRadius.fill(0.0);
  if (h.version >= kExtendedTablesVersion) {
    for (size_t n = 0; n < kExtendedColours; ++n) {
      in.Get(h.screenColour[kFirstExtendedColour + n], "an extended screen colour");
      in.Get(h.screenWidth[kFirstExtendedColour + n], "an extended screen width");
    }
    for (size_t n = 0; n < kExtendedColours; ++n) {
      h.extendedColourName[n] = in.CountedString("an extended colour name");
      in.Get(h.printerColour[kFirstExtendedColour + n], "an extended printer colour");
      in.Get(h.printerWidth[kFirstExtendedColour + n], "an extended printer width");
      in.Get(extendedPointRadius[n], "an extended point radius");
    }
    ReadLineTypes(in, h, kUserLineTypeFirstSlot, kUserLineTypeFirstSlot + kUserLineTypes - 1);
    for (size_t i = 0; i < kUserLineTypes; ++i) {
      h.userLineTypeName[i] = in.CountedString("a user line type name");
      in.Get(h.userLineTypeSegments[i], "userLineTypeSegments");
      for (double& pitch : h.userLineTypePitch[i]) in.Get(pitch, "userLineTypePitch");
    }
  }
  for (size_t t = 0; t < kTextTypes; ++t) {
    in.Get(h.textTypeWidth[t], "textTypeWidth");
    in.Get(h.textTypeHeight[t], "textTypeHeight");
    in.Get(h.textTypeSpacing[t], "textTypeSpacing");
    in.Get(h.textTypeColour[t], "textTypeColour");
  }
  in.Get(h.textWidth, "textWidth");
  in.Get(h.textHeight, "textHeight");
  in.Get(h.textSpacing, "textSpacing");
  in.Get(h.textColour, "textColour");
  in.Get(h.textType, "textType");
  in.Get(h.arrangeLineSpacing, "arrangeLineSpacing");
  in.Get(h.arrangeCount, "arrangeCount");
  in.Get(h.textOffsetFlag, "textOffsetFlag");
  for (double& offset : h.textOffsetX) in.Get(offset, "textOffsetX");
  for (double& offset : h.textOffsetY) in.Get(offset, "textOffsetY");
}

}  // namespace tarvo::jww::detail
