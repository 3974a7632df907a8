#pragma once
// Pens, brushes, the selection bracket and the fill mode: what the host's
// state calls leave in the job for the geometry that follows.
#include <cstdint>

#include "driver/Coordinates.h"
#include "driver/JobDrawing.h"
#include "host/PlotContext.h"

namespace tarvo::conversion {

/// The palette index (0..254) nearest to a COLORREF by the sum of channel
/// differences; an exact match wins at once, otherwise a later entry wins a tie.
uint16_t NearestPaletteIndex(uint32_t colour);

/// Pen colour number of the extended colours (102..356); black gives 108.
uint16_t PenColourNumber(uint32_t colour);

/// Host pen width (device units, read unsigned) as the pen-width attribute:
/// width × 25.4 / R truncated, low 16 bits. R <= 0 counts as 2540.
uint16_t PenWidthFromHost(uint32_t width, int32_t resolution);

/// Where the selection bracket keeps the verbatim copies of the pen and the
/// brush selected inside it; the caller owns them (the driver's outlive the job).
struct BracketCopies {
  unsigned char (&pen)[kPenBytes];
  unsigned char (&brush)[kBrushBytes];
};

/// The select-pen callback on a 64-byte pen description; the width is
/// converted with the mapping's resolution.
void SelectPen(const DeviceMapping& map, JobDrawing& job, BracketCopies saved, const void* pen);
/// The select-brush callback on a 12-byte brush description.
void SelectBrush(JobDrawing& job, BracketCopies saved, const void* brush);
/// Nonzero opens the bracket; zero closes it and applies what was selected inside.
void SelectionBracket(const DeviceMapping& map, JobDrawing& job, BracketCopies saved, int32_t open);
void SetFillMode(JobDrawing& job, int32_t mode);

}  // namespace tarvo::conversion
