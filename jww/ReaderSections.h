#pragma once
// The decoder's two sections, used by Reader.cpp.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "jww/ByteCursor.h"
#include "jww/Reader.h"

namespace tarvo::jww::detail {

/// The decoder's side of the field lists (HeaderFields.h, RecordFields.h):
/// every field read from the cursor, its name in the message when it is cut off.
class FieldGet {
 public:
  explicit FieldGet(ByteCursor& in) : in_(in) {}

  template <class T>
  void Field(T& value, std::string_view what) {
    in_.Get(value, what);
  }
  void Text(std::string& text, std::string_view what) { text = in_.CountedString(what); }
  template <class T>
  void Absent(T& value) {
    value = T{};
  }

 protected:
  ByteCursor& in_;
};

/// The header section; leaves the cursor on the first byte of the entity section.
void ReadHeader(ByteCursor& in, JwwHeader& header,
                std::array<double, kExtendedColours>& extendedPointRadius);

/// The entity section up to its last byte, for a file of the given version.
void ReadEntitySection(ByteCursor& in, uint32_t version, JwwDocument& document);

}  // namespace tarvo::jww::detail
