#pragma once
// Pens, brushes, the selection bracket and the fill mode: what the host's
// state calls leave in the job for the geometry that follows.
#include <cstdint>

namespace tarvo {
class PlotDriver;
struct PlotJob;
}  // namespace tarvo

namespace tarvo::conversion {

/// The palette index (0..254) nearest to a COLORREF by the sum of channel
/// differences; an exact match wins at once, otherwise a later entry wins a tie.
uint16_t NearestPaletteIndex(uint32_t colour);

/// Pen colour number of the extended colours (102..356); black gives 108.
uint16_t PenColourNumber(uint32_t colour);

/// Host pen width (device units, read unsigned) as the pen-width attribute:
/// width × 25.4 / R truncated, low 16 bits. R <= 0 counts as 2540.
uint16_t PenWidthFromHost(uint32_t width, int32_t resolution);

/// The select-pen callback on a 64-byte pen description.
void SelectPen(PlotDriver& driver, PlotJob& job, const void* pen);
/// The select-brush callback on a 12-byte brush description.
void SelectBrush(PlotDriver& driver, PlotJob& job, const void* brush);
/// Nonzero opens the bracket; zero closes it and applies what was selected inside.
void SelectionBracket(PlotDriver& driver, PlotJob& job, int32_t open);
void SetFillMode(PlotJob& job, int32_t mode);

}  // namespace tarvo::conversion
