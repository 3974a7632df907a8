/*
 * Writes the header before the entities, and each text as a length prefix that widens through
 * escape values, followed by exactly that many bytes.
 */
#include "jww/Writer.h"

#include <cstdint>

namespace tarvo::jww {

void PutCountedString(framework::File& file, std::string_view text) {
  const size_t length = text.size();
  if (length < kShortStringLimit) {
    Put(file, static_cast<uint8_t>(length));
  } else if (length < kMediumStringLimit) {
    Put(file, static_cast<uint8_t>(0xFF));
    Put(file, static_cast<uint16_t>(length));
  } else {
    // Both narrower lengths are filled with ones, which marks the 32-bit length that follows.
    Put(file, static_cast<uint8_t>(0xFF));
    Put(file, static_cast<uint16_t>(0xFFFF));
    Put(file, static_cast<uint32_t>(length));
  }
  PutBytes(file, text.data(), length);
}

void WriteDocument(framework::File& file, const JwwDocument& document) {
  WriteHeader(file, document.header);
  WriteEntitySection(file, document);
}

}  // namespace tarvo::jww
