#pragma once
// Decodes a .jww file (the version-600 layout and versions below 420) into a
// JwwDocument. Kept apart from the writer: it reads files written by anyone.
// A malformed or truncated file gives an error naming the byte offset; every
// count is bounded by the bytes that remain, so no input makes it crash, hang
// or allocate without bound.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "jww/Document.h"
#include "jww/Header.h"

namespace tarvo::jww {

struct JwwReadResult {
  JwwDocument document;
  /// The printer point radius stored with each extended colour (the header
  /// model keeps only the standard colours' radii). Zero below version 420.
  std::array<double, kExtendedColours> extendedPointRadius{};
  /// File offset where the entity section starts.
  size_t entitySectionOffset = 0;
};

/// False with a one-line message ("at byte N: ...") when the bytes are not a
/// complete drawing; out then holds what was decoded up to the fault.
bool ReadJww(const uint8_t* data, size_t size, JwwReadResult& out, std::string& error);
bool ReadJww(const uint8_t* data, size_t size, JwwDocument& out, std::string& error);

/// Reads the whole file and decodes it; the error names the file's problem.
bool ReadJwwFile(const std::string& path, JwwReadResult& out, std::string& error);

}  // namespace tarvo::jww
