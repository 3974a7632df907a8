#pragma once
// The decoder's two sections, used by Reader.cpp.
#include "jww/ByteCursor.h"
#include "jww/Reader.h"

namespace tarvo::jww::detail {

/// The header section; leaves the cursor on the first byte of the entity section.
void ReadHeader(ByteCursor& in, JwwHeader& header,
                std::array<double, kExtendedColours>& extendedPointRadius);

/// The entity section up to its last byte, for a file of the given version.
void ReadEntitySection(ByteCursor& in, uint32_t version, JwwDocument& document);

}  // namespace tarvo::jww::detail
