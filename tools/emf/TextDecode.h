#pragma once
// The 8-bit strings of EXTTEXTOUTA: UTF-8 when they are valid UTF-8 (as some
// writers store them), otherwise in the code page of the font's character set.
#include <cstddef>
#include <cstdint>
#include <string>

namespace tarvo::emf {

std::u16string DecodeAnsiText(const char* bytes, size_t count, uint8_t charSet);

/// The code page name (for iconv) of a font character set; CP1252 for
/// ANSI, default and unknown sets.
const char* CharSetCodePage(uint8_t charSet);

}  // namespace tarvo::emf
