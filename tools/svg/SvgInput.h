#pragma once
// SVG documents as an input of `tarvo plot` (a row of the program's table of
// input formats).
#include <memory>

#include "tools/hostkit/InputFormats.h"

namespace tarvo::svg {

/// A reader for one input of this kind.
std::unique_ptr<hostkit::InputReader> CreateSvgReader();

}  // namespace tarvo::svg
