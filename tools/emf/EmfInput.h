#pragma once
// Enhanced metafiles as an input of `tarvo plot` (a row of the program's table of
// input formats).
#include <memory>

#include "tools/hostkit/InputFormats.h"

namespace tarvo::emf {

/// A reader for one input of this kind.
std::unique_ptr<hostkit::InputReader> CreateEmfReader();

}  // namespace tarvo::emf
