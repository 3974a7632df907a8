/*
 * Recomputes the sheet size and margins in the settings when any byte of their head differs from
 * the head last applied. The paper list comes through the driver's own capability slot, and the
 * first entry with the selected code supplies the values. A failed query or an unlisted code
 * leaves everything as it was, so the next call tries again.
 */
#include <cstring>
#include <new>
#include <vector>

#include "driver/DriverSettings.h"
#include "driver/PlotDriver.h"

namespace tarvo {

void RefreshPaperGeometry(PlotDriver& driver, DriverSettings& settings) {
  if (std::memcmp(&settings.head, &settings.appliedHead, sizeof(DevModeA)) == 0) return;

  if (settings.head.dmPaperSize == 0) {
    // The custom paper: its margins, turned as for landscape. Nothing else is
    // applied, so this runs again at the next query.
    const PaperSize& custom = driver.customPaper;
    settings.leftMargin = custom.top;
    settings.topMargin = custom.right;
    settings.rightMargin = custom.bottom;
    settings.bottomMargin = custom.left;
    return;
  }

  int32_t count = driver.DeviceCapabilities(kCapabilityPapers, nullptr, nullptr);
  if (count <= 0) return;
  std::vector<PaperSize> papers;
  try {
    papers.resize(static_cast<size_t>(count));
  } catch (const std::bad_alloc&) {
    return;
  }
  if (driver.DeviceCapabilities(kCapabilityPapers, papers.data(), nullptr) != count) return;

  for (const PaperSize& paper : papers) {
    if (paper.code != settings.head.dmPaperSize) continue;
    // Landscape is a quarter turn: a 210 by 297 sheet with margins left 5, right 7, top 10, bottom
    // 12 becomes 297 by 210 with left 10, right 12, top 7, bottom 5.
    if (settings.head.dmOrientation == kOrientationLandscape) {
      settings.paperWidth = paper.height;
      settings.paperHeight = paper.width;
      settings.leftMargin = paper.top;
      settings.rightMargin = paper.bottom;
      settings.topMargin = paper.right;
      settings.bottomMargin = paper.left;
    } else {
      settings.paperWidth = paper.width;
      settings.paperHeight = paper.height;
      settings.leftMargin = paper.left;
      settings.rightMargin = paper.right;
      settings.topMargin = paper.top;
      settings.bottomMargin = paper.bottom;
    }
    settings.appliedPaperCode = paper.code;
    // Copied only after a match; this is what lets later calls return at once.
    std::memcpy(&settings.appliedHead, &settings.head, sizeof(DevModeA));
    return;
  }
}

}  // namespace tarvo
