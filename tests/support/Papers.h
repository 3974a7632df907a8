#pragma once
// Paper records as the host library hands them out, built field by field.
#include <cstdint>
#include <string>
#include <vector>

#include "host/PaperSize.h"

namespace tarvo::testing {

/// A record with every byte it does not name zero; the name fills at most
/// the whole field (a name of 64 bytes or more has no terminating zero).
PaperSize Paper(int32_t code, const std::string& name, int32_t width, int32_t height,
                int32_t top = 0, int32_t bottom = 0, int32_t left = 0, int32_t right = 0);

/// The same records, byte for byte (padding and the bytes after a name included).
bool SameRecords(const std::vector<PaperSize>& a, const std::vector<PaperSize>& b);

}  // namespace tarvo::testing
