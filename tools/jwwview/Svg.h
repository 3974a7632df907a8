#pragma once
// An SVG picture of a drawing: upright (drawing y up), fitted with a margin,
// on a white background.
#include <ostream>

#include "jww/Document.h"

namespace tarvo::jwwview {

/// Longest side of the picture in pixels; the view box is in millimetres.
inline constexpr double kPictureSize = 1600.0;

void WriteSvg(std::ostream& out, const jww::JwwDocument& document);

}  // namespace tarvo::jwwview
