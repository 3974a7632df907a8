/*
 * Reads and edits a settings block in place, with little-endian values at fixed offsets.
 * ApplyChange fills the gaps of a change from the block's current choices, looks up the paper and
 * then writes the fields. Its checks all come before the first write, which is what leaves the
 * block untouched on failure.
 */
#include "tools/hostkit/SettingsBlock.h"

#include "host/LittleEndian.h"

namespace tarvo::hostkit {
namespace {

int32_t ReadInt(const SettingsBytes& block, size_t offset) {
  return LoadLE<int32_t>(block.data() + offset);
}

int16_t ReadShort(const SettingsBytes& block, size_t offset) {
  return LoadLE<int16_t>(block.data() + offset);
}

void WriteInt(SettingsBytes& block, size_t offset, int32_t value) {
  StoreLE<int32_t>(block.data() + offset, value);
}

// The head's fields are 16-bit: the low half is stored, as a cast would.
void WriteShort(SettingsBytes& block, size_t offset, int32_t value) {
  // For example, 40000 is stored as -25536.
  auto narrow = static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(value)));
  StoreLE<int16_t>(block.data() + offset, narrow);
}

}  // namespace

SettingsChoice ReadChoice(const SettingsBytes& block) {
  // The read and write helpers do not check offsets, so the size has to be tested before they are
  // used.
  if (block.size() < settings_offset::kEnd) return {0, 0, 0};
  return {ReadShort(block, settings_offset::kPaperSize),
          ReadShort(block, settings_offset::kOrientation),
          ReadInt(block, settings_offset::kResolution)};
}

const PaperSize* FindPaper(const std::vector<PaperSize>& papers, int32_t code) {
  for (const PaperSize& paper : papers)
    if (paper.code == code) return &paper;
  return nullptr;
}

bool ApplyChange(SettingsBytes& block, const SettingsChange& change,
                 const std::vector<PaperSize>& papers, std::string& error) {
  using namespace settings_offset;
  if (block.size() < kEnd) {
    error = "the settings block is too short";
    return false;
  }
  SettingsChoice current = ReadChoice(block);
  int32_t paper = change.paper.value_or(current.paper);
  // The dialog knows only landscape or not; it writes 2 or 1.
  int32_t orientation = change.orientation
                            ? *change.orientation
                            : (current.orientation != kPortrait ? kLandscape : kPortrait);
  int32_t resolution = change.resolution.value_or(current.resolution);

  const PaperSize* record = FindPaper(papers, paper);
  // Paper code 0, the custom paper, takes its margins from the driver's custom
  // paper record at the refresh, so it needs no list entry.
  if (record == nullptr && paper != 0) {
    error = "paper code " + std::to_string(paper) + " is not in the paper list";
    return false;
  }
  WriteShort(block, kPaperSize, paper);
  WriteShort(block, kOrientation, orientation);
  WriteInt(block, kResolution, resolution);
  // These two fields hold 16 bits: 25400 is stored in both, while 40000 gives 0 there and stays
  // whole in kResolution.
  int32_t quality = resolution < 32767 ? resolution : 0;
  WriteShort(block, kPrintQuality, quality);
  WriteShort(block, kYResolution, quality);
  // Paper code 0 without a record leaves the block's old margins in place.
  if (record != nullptr) {
    WriteInt(block, kLeftMargin, record->left);
    WriteInt(block, kTopMargin, record->top);
    WriteInt(block, kRightMargin, record->right);
    WriteInt(block, kBottomMargin, record->bottom);
  }
  WriteShort(block, kAppliedPaperSize, -1);
  WriteInt(block, kFirstOptionFlag, 0);
  WriteInt(block, kSecondOptionFlag, 0);
  return true;
}

}  // namespace tarvo::hostkit
