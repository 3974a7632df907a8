#pragma once
// The driver's settings block: a printer device mode followed by a private
// extension, 1180 bytes. It is an exchange format: the host stores it as an
// opaque block, so every offset and default is fixed.
#include <cstddef>
#include <cstdint>

#include "host/DevMode.h"

namespace tarvo {

struct DriverSettings {
  DevModeA head;
  // Private extension (offsets from the start of the block).
  DevModeA appliedHead;          // 156: the head as of the last paper refresh
  char tag[6];                   // 312: "Tarvo"
  unsigned char reserved318[26];
  int32_t reserved344;           // 344: 256
  int32_t appliedPaperCode;      // 348
  int32_t paperWidth;            // 352: as placed (after rotation)
  int32_t paperHeight;           // 356
  int32_t leftMargin;            // 360
  int32_t topMargin;             // 364
  int32_t rightMargin;           // 368
  int32_t bottomMargin;          // 372
  int32_t reserved376[3];        // 376, 380, 384
  uint32_t colour;               // 388: COLORREF, white
  int32_t reserved392;           // 392
  int32_t resolution;            // 396: dots per inch; <= 0 counts as 2540
  int32_t reserved400;           // 400
  int32_t reserved404;           // 404: 32
  unsigned char reserved408[20];
  int32_t reserved428;           // 428
  int32_t firstOptionFlag;       // 432
  int32_t secondOptionFlag;      // 436
  unsigned char reserved440[4];
  unsigned char reserved444[2];  // 444, 445
  unsigned char reserved446[2];
  int32_t reserved448;           // 448
  unsigned char reserved452[1180 - 452];
};

static_assert(sizeof(DriverSettings) == 1180);
static_assert(offsetof(DriverSettings, appliedHead) == 156);
static_assert(offsetof(DriverSettings, appliedHead) + offsetof(DevModeA, dmPaperSize) == 202);
static_assert(offsetof(DriverSettings, tag) == 312);
static_assert(offsetof(DriverSettings, reserved344) == 344);
static_assert(offsetof(DriverSettings, appliedPaperCode) == 348);
static_assert(offsetof(DriverSettings, paperWidth) == 352);
static_assert(offsetof(DriverSettings, paperHeight) == 356);
static_assert(offsetof(DriverSettings, leftMargin) == 360);
static_assert(offsetof(DriverSettings, topMargin) == 364);
static_assert(offsetof(DriverSettings, rightMargin) == 368);
static_assert(offsetof(DriverSettings, bottomMargin) == 372);
static_assert(offsetof(DriverSettings, reserved376) == 376);
static_assert(offsetof(DriverSettings, colour) == 388);
static_assert(offsetof(DriverSettings, reserved392) == 392);
static_assert(offsetof(DriverSettings, resolution) == 396);
static_assert(offsetof(DriverSettings, reserved404) == 404);
static_assert(offsetof(DriverSettings, reserved428) == 428);
static_assert(offsetof(DriverSettings, firstOptionFlag) == 432);
static_assert(offsetof(DriverSettings, secondOptionFlag) == 436);
static_assert(offsetof(DriverSettings, reserved444) == 444);
static_assert(offsetof(DriverSettings, reserved448) == 448);

/// Size of the private extension, the driver-extra size of the head.
inline constexpr uint16_t kDriverExtraBytes = 1024;
inline constexpr int32_t kDefaultResolution = 2540;
inline constexpr int16_t kOrientationPortrait = 1;
inline constexpr int16_t kOrientationLandscape = 2;

/// Writes the defaults into a block whose bytes are all zero beforehand.
void FillDefaultSettings(DriverSettings& settings);

/// The resolution in dots per inch; zero or negative counts as 2540.
inline int32_t EffectiveResolution(const DriverSettings& settings) {
  return settings.resolution > 0 ? settings.resolution : kDefaultResolution;
}

class PlotDriver;

/// Brings the paper geometry (offsets 348 to 372) in line with the head, from
/// the paper list or, for paper code 0, the driver's custom paper. Run before
/// every capability query and by the settings dialog's OK.
void RefreshPaperGeometry(PlotDriver& driver, DriverSettings& settings);

}  // namespace tarvo
