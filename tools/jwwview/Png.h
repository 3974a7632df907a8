#pragma once
// A PNG picture of a drawing: its SVG picture rasterised (librsvg on cairo),
// for a user without a browser.
#include <cstddef>
#include <string>

#include "jww/Document.h"

namespace tarvo::jwwview {

/// False where this program was built without the rasteriser.
bool PngAvailable();

/// Drawing elements per SVG document read back. The reader refuses documents
/// of more than a million elements, and its time per element grows with the
/// document's size: in parts of a few hundred to a few thousand a drawing of
/// 200,000 solids takes about 0.6 of the time it takes in parts of 100,000
/// and half the time of one document (bench_view), and little memory.
inline constexpr size_t kElementsPerPart = 5'000;

/// Writes the drawing's picture (WriteSvg) as a PNG of the same pixel size.
/// False and a one-line reason on failure; no file is left then.
bool WritePng(const jww::JwwDocument& document, const std::string& path, std::string& error);

/// WritePng reading the picture back in parts of at most elementsPerPart
/// elements (WriteSvgParts), each drawn over the ones before.
bool WritePngInParts(const jww::JwwDocument& document, const std::string& path,
                     size_t elementsPerPart, std::string& error);

}  // namespace tarvo::jwwview
