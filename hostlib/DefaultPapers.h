#pragma once
// The paper list a new host folder starts with.
#include <vector>

#include "host/PaperSize.h"

namespace tarvo::hostlib {

/// ISO A0-A5, JIS B4-B5, US Letter and Legal, upright, with the platform's
/// paper codes where it has one.
std::vector<PaperSize> DefaultPapers();

}  // namespace tarvo::hostlib
