/*
 * Fixes the byte layout of a 156-byte settings header that is exchanged as raw memory, so field
 * order and widths are the contract. The compile-time checks at the end stop the build when an
 * edit or a compiler's alignment moves a checked field. The fuzz target relies on this when it
 * patches a field through offsetof.
 */
#pragma once
// Our own declaration of the printer device mode (DEVMODEA), so that the
// native build needs no platform header. The Windows build checks every
// offset against <windows.h>.
#include <cstddef>
#include <cstdint>

namespace tarvo {

struct DevModeA {
  char dmDeviceName[32];
  uint16_t dmSpecVersion;
  uint16_t dmDriverVersion;
  uint16_t dmSize;
  // Counts the driver's private bytes that follow this structure, which are not part of dmSize.
  uint16_t dmDriverExtra;
  uint32_t dmFields;
  int16_t dmOrientation;
  int16_t dmPaperSize;
  // Length comes before width here, the reverse of the usual order. Both are signed 16-bit, so
  // neither can exceed 32767.
  int16_t dmPaperLength;
  int16_t dmPaperWidth;
  int16_t dmScale;
  int16_t dmCopies;
  int16_t dmDefaultSource;
  int16_t dmPrintQuality;
  int16_t dmColor;
  int16_t dmDuplex;
  int16_t dmYResolution;
  int16_t dmTTOption;
  int16_t dmCollate;
  char dmFormName[32];
  uint16_t dmLogPixels;
  uint32_t dmBitsPerPel;
  uint32_t dmPelsWidth;
  uint32_t dmPelsHeight;
  uint32_t dmDisplayFlags;
  uint32_t dmDisplayFrequency;
  uint32_t dmICMMethod;
  uint32_t dmICMIntent;
  uint32_t dmMediaType;
  uint32_t dmDitherType;
  uint32_t dmReserved1;
  uint32_t dmReserved2;
  uint32_t dmPanningWidth;
  uint32_t dmPanningHeight;
};

// Fields without a check of their own are held by their neighbours: dmFormName starts at 70, after
// dmCollate at 68, and its 32 bytes end where dmLogPixels must start, at 102.
static_assert(offsetof(DevModeA, dmSpecVersion) == 32);
static_assert(offsetof(DevModeA, dmDriverVersion) == 34);
static_assert(offsetof(DevModeA, dmSize) == 36);
static_assert(offsetof(DevModeA, dmDriverExtra) == 38);
static_assert(offsetof(DevModeA, dmFields) == 40);
static_assert(offsetof(DevModeA, dmOrientation) == 44);
static_assert(offsetof(DevModeA, dmPaperSize) == 46);
static_assert(offsetof(DevModeA, dmPaperLength) == 48);
static_assert(offsetof(DevModeA, dmPaperWidth) == 50);
static_assert(offsetof(DevModeA, dmScale) == 52);
static_assert(offsetof(DevModeA, dmPrintQuality) == 58);
static_assert(offsetof(DevModeA, dmColor) == 60);
static_assert(offsetof(DevModeA, dmDuplex) == 62);
static_assert(offsetof(DevModeA, dmYResolution) == 64);
static_assert(offsetof(DevModeA, dmTTOption) == 66);
static_assert(offsetof(DevModeA, dmCollate) == 68);
static_assert(offsetof(DevModeA, dmLogPixels) == 102);
static_assert(offsetof(DevModeA, dmBitsPerPel) == 104);
static_assert(offsetof(DevModeA, dmPelsWidth) == 108);
static_assert(offsetof(DevModeA, dmPelsHeight) == 112);
static_assert(offsetof(DevModeA, dmPanningHeight) == 152);
// The last field starts at 152 and takes 4 bytes, so no padding follows it.
static_assert(sizeof(DevModeA) == 156);

}  // namespace tarvo
