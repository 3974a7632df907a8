#pragma once
// An SVG picture of a drawing as printed: upright (drawing y up), on its
// paper (the sheet size of its header) with a margin of desk around it,
// lines in their pen widths, solids in their own colours without seams.
#include <ostream>

#include "jww/Document.h"

namespace tarvo::jwwview {

/// Longest side of the picture in pixels; the view box is in millimetres.
inline constexpr double kPictureSize = 1600.0;

void WriteSvg(std::ostream& out, const jww::JwwDocument& document);

}  // namespace tarvo::jwwview
