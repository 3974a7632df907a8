#pragma once
// The driver's settings block as the host edits it: the fields that the
// settings dialog's OK writes, at their fixed offsets. Everything else is
// carried as opaque bytes.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/PaperSize.h"
#include "host/PlotCalls.h"
#include "tools/hostkit/DriverSession.h"

namespace tarvo::hostkit {

namespace settings_offset {
inline constexpr size_t kDriverExtra = 38;
inline constexpr size_t kOrientation = 44;
inline constexpr size_t kPaperSize = 46;
inline constexpr size_t kPrintQuality = 58;
inline constexpr size_t kYResolution = 64;
inline constexpr size_t kAppliedPaperSize = 202;  // paper size inside the applied head
inline constexpr size_t kLeftMargin = 360;
inline constexpr size_t kTopMargin = 364;
inline constexpr size_t kRightMargin = 368;
inline constexpr size_t kBottomMargin = 372;
inline constexpr size_t kResolution = 396;
inline constexpr size_t kFirstOptionFlag = 432;
inline constexpr size_t kSecondOptionFlag = 436;
inline constexpr size_t kEnd = 440;  // a block shorter than this cannot be edited
}  // namespace settings_offset

inline constexpr int32_t kPortrait = 1;
inline constexpr int32_t kLandscape = 2;

/// The precisions the settings dialog offers, as resolutions in dots per inch.
struct Precision {
  const char* text;
  int32_t resolution;
};
inline constexpr Precision kPrecisions[] = {{"0.1", 254}, {"0.01", 2540}, {"0.001", 25400}};

/// The current choices of a block.
struct SettingsChoice {
  int32_t paper;
  int32_t orientation;
  int32_t resolution;
};
SettingsChoice ReadChoice(const SettingsBytes& block);

/// The first record of the list with this code, or null.
const PaperSize* FindPaper(const std::vector<PaperSize>& papers, int32_t code);

/// Writes the change into the block exactly as the settings dialog's OK does
/// (paper code, orientation 2 or 1, resolution with print quality and y
/// resolution, the paper record's margins, applied-head paper size -1, both
/// option flags 0). Fields the change leaves empty keep the block's value.
/// False, block unchanged, when the block is too short or a non-custom paper
/// code is not in the list.
bool ApplyChange(SettingsBytes& block, const SettingsChange& change,
                 const std::vector<PaperSize>& papers, std::string& error);

}  // namespace tarvo::hostkit
