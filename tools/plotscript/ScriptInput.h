#pragma once
// Plot scripts as an input of `tarvo plot` (a row of the program's table of
// input formats).
#include <memory>

#include "tools/hostkit/InputFormats.h"

namespace tarvo::plotscript {

/// A reader for one input of this kind.
std::unique_ptr<hostkit::InputReader> CreateScriptReader();

}  // namespace tarvo::plotscript
