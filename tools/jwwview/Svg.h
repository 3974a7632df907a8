#pragma once
// An SVG picture of a drawing as printed: upright (drawing y up), on its
// paper (the sheet size of its header) with a margin of desk around it,
// lines in their pen widths, solids in their own colours without seams.
#include <cstddef>
#include <functional>
#include <ostream>
#include <string>

#include "jww/Document.h"

namespace tarvo::jwwview {

/// Longest side of the picture in pixels; the view box is in millimetres.
inline constexpr double kPictureSize = 1600.0;

void WriteSvg(std::ostream& out, const jww::JwwDocument& document);

/// The same picture as WriteSvg in parts of at most elementsPerPart drawing
/// elements each, in drawing order: every part has the picture's size, view
/// box and group styles, and only the first one its background (the desk and
/// the sheet), so that the parts drawn one over the other in order give the
/// whole picture. For readers that refuse documents of too many elements.
/// draw gets each part's text (its buffer is reused for the next part) and
/// returns false to stop; false then, true once every part is drawn.
bool WriteSvgParts(const jww::JwwDocument& document, size_t elementsPerPart,
                   const std::function<bool(const std::string& part)>& draw);

}  // namespace tarvo::jwwview
