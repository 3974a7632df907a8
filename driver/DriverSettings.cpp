/*
 * Fills a zeroed settings block with portrait A4 at 2540 dots per inch; fields not assigned here
 * stay zero.
 */
#include "driver/DriverSettings.h"

#include <cstring>

namespace tarvo {

void FillDefaultSettings(DriverSettings& s) {
  std::memcpy(s.head.dmDeviceName, "Tarv", 4);
  s.head.dmSpecVersion = 1;
  s.head.dmDriverVersion = 1;
  s.head.dmSize = sizeof(DevModeA);
  // The head's 156 bytes plus these 1024 make the block's 1180.
  s.head.dmDriverExtra = kDriverExtraBytes;
  s.head.dmFields = 0x123;  // orientation, paper size, position, copies
  s.head.dmOrientation = kOrientationPortrait;
  s.head.dmPaperSize = 9;  // A4
  s.head.dmPaperLength = 2970;
  s.head.dmPaperWidth = 2100;
  s.head.dmScale = 100;
  s.head.dmPrintQuality = 2540;
  s.head.dmColor = 2;
  s.head.dmDuplex = 1;
  s.head.dmYResolution = 2540;
  s.head.dmTTOption = 1;
  s.head.dmCollate = 0;

  // Six bytes, so the terminating zero is copied too.
  std::memcpy(s.tag, "Tarvo", 6);
  s.reserved344 = 256;
  // Agrees with paper code 9 and 2100 by 2970 in the head.
  s.appliedPaperCode = 9;
  s.paperWidth = 2100;
  s.paperHeight = 2970;
  s.leftMargin = 58;
  s.topMargin = 178;
  s.rightMargin = 58;
  s.bottomMargin = 178;
  s.colour = 0x00FFFFFF;
  s.resolution = kDefaultResolution;
  s.reserved404 = 32;
}

}  // namespace tarvo
