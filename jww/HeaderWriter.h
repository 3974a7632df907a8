#pragma once
// The header section: the one field list of HeaderFields.h, each field put
// into the sink as it stands.
#include <cstddef>
#include <string>

#include "jww/ByteSink.h"
#include "jww/Header.h"
#include "jww/HeaderFields.h"
#include "jww/Put.h"

namespace tarvo::jww {
namespace detail {

/// FieldPut with the header's own forms.
template <ByteSink Sink>
class HeaderPut : public FieldPut<Sink> {
 public:
  using FieldPut<Sink>::FieldPut;

  void Signature(const std::string& text, std::string_view) {
    PutBytes(this->sink_, text.data(), text.size());
  }
  template <class T>
  void Repeat(const T& value, std::string_view) {
    Put(this->sink_, value);
  }
  void SharedRadius(size_t, double radius, std::string_view) { Put(this->sink_, radius); }
};

}  // namespace detail

/// The header section at the sink's current end (14368 bytes with the defaults).
template <ByteSink Sink>
void WriteHeader(Sink& sink, const JwwHeader& header) {
  detail::HeaderPut<Sink> io(sink);
  VisitHeader(io, header);
}

}  // namespace tarvo::jww
