#pragma once
// Text in the ANSI code page back to UTF-16, for the trace: the platform
// converts only toward the code page, so the trace inverts that conversion.
#include <string>
#include <string_view>

namespace tarvo {

/// The UTF-16 units whose conversion gives these bytes. Bytes that no
/// character converts to become '?'. The first call for a code page builds
/// its table (some milliseconds); ASCII needs no table.
std::u16string AnsiToUnits(std::string_view bytes);

}  // namespace tarvo
