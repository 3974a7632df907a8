// Our own declarations of the host records, held against <windows.h> in
// every Windows build (32- and 64-bit): the driver reads these by offset, so
// a drift from the system's layout would go unnoticed elsewhere.
#include <windows.h>

#include <cstddef>

#include "host/DevMode.h"
#include "host/PlotContext.h"

namespace tarvo {
namespace {

// Offset and width are checked apart because one can agree while the other differs: a 2-byte field
// declared with 4 bytes may still start in the right place. The field's name goes into the
// message, so a failed build says which one drifted.
#define TARVO_SAME_FIELD(field)                                         \
  static_assert(offsetof(DevModeA, field) == offsetof(DEVMODEA, field), \
                "DevModeA::" #field " is not where DEVMODEA has it");   \
  static_assert(sizeof(DevModeA::field) == sizeof(DEVMODEA::field),     \
                "DevModeA::" #field " is not as wide as in DEVMODEA")

TARVO_SAME_FIELD(dmDeviceName);
TARVO_SAME_FIELD(dmSpecVersion);
TARVO_SAME_FIELD(dmDriverVersion);
TARVO_SAME_FIELD(dmSize);
TARVO_SAME_FIELD(dmDriverExtra);
TARVO_SAME_FIELD(dmFields);
// In the system header the fields from here to dmPrintQuality share a union with a display layout;
// offsetof by name still finds each one.
TARVO_SAME_FIELD(dmOrientation);
TARVO_SAME_FIELD(dmPaperSize);
TARVO_SAME_FIELD(dmPaperLength);
TARVO_SAME_FIELD(dmPaperWidth);
TARVO_SAME_FIELD(dmScale);
TARVO_SAME_FIELD(dmCopies);
TARVO_SAME_FIELD(dmDefaultSource);
TARVO_SAME_FIELD(dmPrintQuality);
TARVO_SAME_FIELD(dmColor);
TARVO_SAME_FIELD(dmDuplex);
TARVO_SAME_FIELD(dmYResolution);
TARVO_SAME_FIELD(dmTTOption);
TARVO_SAME_FIELD(dmCollate);
TARVO_SAME_FIELD(dmFormName);
TARVO_SAME_FIELD(dmLogPixels);
TARVO_SAME_FIELD(dmBitsPerPel);
TARVO_SAME_FIELD(dmPelsWidth);
TARVO_SAME_FIELD(dmPelsHeight);
TARVO_SAME_FIELD(dmDisplayFrequency);
TARVO_SAME_FIELD(dmICMMethod);
TARVO_SAME_FIELD(dmICMIntent);
TARVO_SAME_FIELD(dmMediaType);
TARVO_SAME_FIELD(dmDitherType);
TARVO_SAME_FIELD(dmReserved1);
TARVO_SAME_FIELD(dmReserved2);
TARVO_SAME_FIELD(dmPanningWidth);
TARVO_SAME_FIELD(dmPanningHeight);
#undef TARVO_SAME_FIELD
// dmDisplayFlags shares a union with dmNup in the system header.
static_assert(offsetof(DevModeA, dmDisplayFlags) == offsetof(DEVMODEA, dmDisplayFlags));
// Covers what the field checks cannot see, such as extra bytes after the last field.
static_assert(sizeof(DevModeA) == sizeof(DEVMODEA));

// These are plain constants rather than a struct, so each is compared by itself; a wrong offset
// would read bytes of a neighbouring field.
static_assert(kLogFontBytes == sizeof(LOGFONTA));
static_assert(kLogFontHeightOffset == offsetof(LOGFONTA, lfHeight));
static_assert(kLogFontWidthOffset == offsetof(LOGFONTA, lfWidth));
static_assert(kLogFontEscapementOffset == offsetof(LOGFONTA, lfEscapement));
static_assert(kLogFontOrientationOffset == offsetof(LOGFONTA, lfOrientation));
static_assert(kLogFontFaceNameOffset == offsetof(LOGFONTA, lfFaceName));
static_assert(kLogFontFaceNameBytes == sizeof(LOGFONTA::lfFaceName));
// An offset does not tell how many bytes to read, so the width of these numbers is pinned as well.
static_assert(sizeof(LOGFONTA::lfHeight) == 4 && sizeof(LOGFONTA::lfWidth) == 4 &&
              sizeof(LOGFONTA::lfOrientation) == 4);

}  // namespace
}  // namespace tarvo
