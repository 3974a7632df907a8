#pragma once
// A PNG picture of a drawing: its SVG picture rasterised (librsvg on cairo),
// for a user without a browser.
#include <string>

#include "jww/Document.h"

namespace tarvo::jwwview {

/// False where this program was built without the rasteriser.
bool PngAvailable();

/// Writes the drawing's picture (WriteSvg) as a PNG of the same pixel size.
/// False and a one-line reason on failure; no file is left then.
bool WritePng(const jww::JwwDocument& document, const std::string& path, std::string& error);

}  // namespace tarvo::jwwview
