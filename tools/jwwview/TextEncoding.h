#pragma once
// Texts in a drawing are CP932 (Shift_JIS) bytes; output formats want UTF-8.
#include <string>
#include <string_view>

namespace tarvo::jwwview {

/// CP932 bytes to UTF-8. A byte sequence that is not CP932 becomes U+FFFD,
/// so nothing of the rest of the text is lost.
std::string Cp932ToUtf8(std::string_view text);

}  // namespace tarvo::jwwview
