#pragma once
// Writes a JwwDocument as a .jww file: the header section, then the entity
// section, into any byte sink (ByteSink.h): the framework's file object, or a
// byte vector. One Put call per field; the sink does any buffering. The
// writers do not look at write errors on the way: the sink keeps the first one.
#include "jww/ByteSink.h"
#include "jww/Document.h"
#include "jww/EntityWriter.h"
#include "jww/HeaderWriter.h"
#include "jww/Put.h"

namespace tarvo::jww {

/// Header, then entity section; false when the sink reports a failed write.
template <ByteSink Sink>
bool WriteDocument(Sink& sink, const JwwDocument& document) {
  WriteHeader(sink, document.header);
  WriteEntitySection(sink, document);
  return !sink.Failed();
}

}  // namespace tarvo::jww
