// The header section, field by field in the order of the format.
#include "jww/Writer.h"

namespace tarvo::jww {
namespace {

/// Pattern, unit dots, pitch and printer pitch of the slots first to last.
void PutLineTypes(framework::File& file, const JwwHeader& h, size_t first, size_t last) {
  // Both ends are included, so a caller that has a first slot and a count passes first + count -
  // 1. Slots 0 to 7 give eight slots of four values, 32 in all, each slot complete before the
  // next.
  for (size_t s = first; s <= last; ++s) {
    Put(file, h.lineTypePattern[s]);
    Put(file, h.lineTypeUnitDots[s]);
    Put(file, h.lineTypePitch[s]);
    Put(file, h.lineTypePrinterPitch[s]);
  }
}

}  // namespace

// Nothing in the output marks where a field starts, so the order of these calls and the declared
// type of each field are the layout itself. Swapping two calls or widening a field garbles what a
// decoder reads from there on.
void WriteHeader(framework::File& file, const JwwHeader& header) {
  const JwwHeader& h = header;
  // ReadHeader takes exactly the eight bytes of "JwwData." here, so a signature of another length
  // would shift every later field.
  PutBytes(file, h.signature.data(), h.signature.size());  // the one field without a length
  Put(file, h.version);
  PutCountedString(file, h.memo);
  Put(file, h.sheetSize);
  Put(file, h.currentLayerGroup);
  // Layers are nested in their group: four group values, then a state and protect pair for each
  // layer, and only then the next group.
  for (size_t g = 0; g < kLayerGroups; ++g) {
    Put(file, h.groupState[g]);
    Put(file, h.groupCurrentLayer[g]);
    Put(file, h.groupScale[g]);
    Put(file, h.groupProtect[g]);
    for (size_t l = 0; l < kLayersPerGroup; ++l) {
      Put(file, h.layerState[g][l]);
      Put(file, h.layerProtect[g][l]);
    }
  }
  for (uint32_t value : h.reserved) Put(file, value);
  for (uint32_t value : h.dimensionSettings) Put(file, value);
  Put(file, h.reservedWord);
  Put(file, h.maxLineWidth);
  Put(file, h.printOriginX);
  Put(file, h.printOriginY);
  Put(file, h.printScale);
  Put(file, h.printRotation);
  Put(file, h.gridMode);
  Put(file, h.gridMinSpacing);
  Put(file, h.gridSpacingX);
  Put(file, h.gridSpacingY);
  Put(file, h.gridOriginX);
  Put(file, h.gridOriginY);
  // The layer names of all groups come before the first group name. An empty name still puts its
  // length.
  for (const auto& group : h.layerName)
    for (const std::string& name : group) PutCountedString(file, name);
  for (const std::string& name : h.groupName) PutCountedString(file, name);
  Put(file, h.shadowLevel);
  Put(file, h.shadowLatitude);
  Put(file, h.shadowHoursFlag);
  Put(file, h.wallShadowLevel);
  Put(file, h.skyMapLevel);
  Put(file, h.skyMapRadius);
  Put(file, h.unit3DFlag);
  Put(file, h.viewScale);
  Put(file, h.viewValue1);
  Put(file, h.viewValue2);
  Put(file, h.rangeScale);
  Put(file, h.rangeOriginX);
  Put(file, h.rangeOriginY);
  // The length of markJumpScale drives the loop, so the other three arrays must be at least as
  // long.
  for (size_t j = 0; j < h.markJumpScale.size(); ++j) {
    Put(file, h.markJumpScale[j]);
    Put(file, h.markJumpX[j]);
    Put(file, h.markJumpY[j]);
    Put(file, h.markJumpGroup[j]);
  }
  // Put by index and not in a loop, because the reserved word sits between the third and fourth
  // value.
  Put(file, h.tailValues[0]);
  Put(file, h.tailValues[1]);
  Put(file, h.tailValues[2]);
  Put(file, h.reservedWord);  // the format carries it a second time here
  Put(file, h.tailValues[3]);
  Put(file, h.tailValues[4]);
  Put(file, h.auxValue);
  Put(file, h.auxFlag);
  for (double spacing : h.parallelSpacing) Put(file, spacing);
  Put(file, h.parallelEndOffset);
  // Screen values of all standard colours go first and printer values in a second pass; merging
  // the loops would interleave them.
  for (size_t c = 0; c < kStandardColours; ++c) {
    Put(file, h.screenColour[c]);
    Put(file, h.screenWidth[c]);
  }
  for (size_t c = 0; c < kStandardColours; ++c) {
    Put(file, h.printerColour[c]);
    Put(file, h.printerWidth[c]);
    Put(file, h.printerPointRadius[c]);
  }
  // Slot 8 is in none of the three ranges put here: 0 to 7, 9 to 13 and 14 to 17.
  PutLineTypes(file, h, 0, 7);
  // Random lines: the amplitudes take the place of the unit dots.
  for (size_t s = 9; s <= 13; ++s) {
    // Five values per slot against the four of PutLineTypes, since a printer amplitude follows the
    // pitch. Both amplitude arrays are indexed by slot number and must reach index 13.
    Put(file, h.lineTypePattern[s]);
    Put(file, h.randomAmplitude[s]);
    Put(file, h.lineTypePitch[s]);
    Put(file, h.randomPrinterAmplitude[s]);
    Put(file, h.lineTypePrinterPitch[s]);
  }
  PutLineTypes(file, h, 14, 17);
  for (uint32_t flag : h.displayFlags) Put(file, flag);
  for (int32_t angle : h.eyeHorizontalAngle) Put(file, angle);
  for (double value : h.eyeSettings) Put(file, value);
  for (double value : h.lastSizes) Put(file, value);
  Put(file, h.solidColourFlag);
  Put(file, h.solidColour);
  if (h.version >= kExtendedTablesVersion) {
    // A lower version skips these tables and goes straight on to the text types. The limit is the
    // one that gives dimensions their extension parts in VisitBody.
    for (size_t n = 0; n < kExtendedColours; ++n) {
      Put(file, h.screenColour[kFirstExtendedColour + n]);
      Put(file, h.screenWidth[kFirstExtendedColour + n]);
    }
    // Every extended entry carries the point radius of pen colour 0.
    for (size_t n = 0; n < kExtendedColours; ++n) {
      PutCountedString(file, h.extendedColourName[n]);
      Put(file, h.printerColour[kFirstExtendedColour + n]);
      Put(file, h.printerWidth[kFirstExtendedColour + n]);
      // ReadJww keeps the radii it finds here in JwwReadResult, outside the header, so there is no
      // radius per extended colour to put.
      Put(file, h.printerPointRadius[0]);
    }
    PutLineTypes(file, h, kUserLineTypeFirstSlot, kUserLineTypeFirstSlot + kUserLineTypes - 1);
    // Names, segments and pitches count from 0, while the slot arrays above start at
    // kUserLineTypeFirstSlot.
    for (size_t i = 0; i < kUserLineTypes; ++i) {
      PutCountedString(file, h.userLineTypeName[i]);
      Put(file, h.userLineTypeSegments[i]);
      for (double pitch : h.userLineTypePitch[i]) Put(file, pitch);
    }
  }
  for (size_t t = 0; t < kTextTypes; ++t) {
    Put(file, h.textTypeWidth[t]);
    Put(file, h.textTypeHeight[t]);
    Put(file, h.textTypeSpacing[t]);
    Put(file, h.textTypeColour[t]);
  }
  Put(file, h.textWidth);
  Put(file, h.textHeight);
  Put(file, h.textSpacing);
  Put(file, h.textColour);
  Put(file, h.textType);
  Put(file, h.arrangeLineSpacing);
  Put(file, h.arrangeCount);
  Put(file, h.textOffsetFlag);
  // All X offsets come before all Y offsets, not in pairs.
  for (double offset : h.textOffsetX) Put(file, offset);
  for (double offset : h.textOffsetY) Put(file, offset);
}

}  // namespace tarvo::jww
