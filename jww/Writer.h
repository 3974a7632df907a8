#pragma once
// Writes a JwwDocument as a .jww file: the header section, then the entity
// section. One Put call per field; the file object does the buffering. The
// writers do not look at write errors: the file object keeps the first one
// and its Close() reports it.
#include <cstddef>
#include <string_view>
#include <type_traits>

#include "framework/File.h"
#include "jww/Document.h"
#include "jww/Encoding.h"
#include "jww/Header.h"

namespace tarvo::jww {

/// The only output primitive: the bytes as they stand, handed to the file.
inline void PutBytes(framework::File& file, const void* bytes, size_t count) {
  if (count > 0) file.Write(bytes, count);
}

/// One field, little-endian, as it stands in memory.
template <class T>
requires std::is_arithmetic_v<T>
void Put(framework::File& file, T value) { PutBytes(file, &value, sizeof value); }

/// Length prefix (u8; or 0xFF, u16; or 0xFF, 0xFFFF, u32), then the bytes, no terminator.
void PutCountedString(framework::File& file, std::string_view text);

/// The header section at the file's current position (14368 bytes with the defaults).
void WriteHeader(framework::File& file, const JwwHeader& header);

/// The entity section: the document's entities in drawing order, then its
/// block definitions. Object and class numbering start afresh in every call.
/// A drawing-order entry or block number slot that names no record (a broken
/// document invariant) throws std::out_of_range instead of reading past a list.
void WriteEntitySection(framework::File& file, const JwwDocument& document);

/// Header, then entity section.
void WriteDocument(framework::File& file, const JwwDocument& document);

}  // namespace tarvo::jww
