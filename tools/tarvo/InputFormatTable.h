#pragma once
// The kinds of input that this build of `tarvo plot` plays.
#include <vector>

#include "tools/hostkit/InputFormats.h"

namespace tarvo::program {

/// Every input format of this build, in the order `tarvo plot --help` names them.
const std::vector<hostkit::InputFormat>& InputFormats();

}  // namespace tarvo::program
