#pragma once
// How many terminal columns a text takes: East Asian wide and fullwidth
// characters take two, combining marks none, everything else one.
#include <string_view>

namespace tarvo::hostkit {

/// Columns of UTF-8 text on a terminal; a byte that is not part of a
/// well-formed sequence counts as one column.
int TextColumns(std::string_view utf8);

/// The spaces that fill the text up to `columns` columns (none when it is wider).
std::string_view::size_type PaddingFor(std::string_view utf8, int columns);

}  // namespace tarvo::hostkit
