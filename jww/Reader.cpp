/*
 * Turns the bytes of a drawing into a document, header first because the version found there sets
 * how the entity section is read. The file reader loads the whole file into memory and, like the
 * overload that returns only the document, hands over to the first ReadJww. There a DecodeError or
 * a failed allocation becomes false with a message.
 */
#include "jww/Reader.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <new>
#include <vector>

#include "jww/ReaderSections.h"

namespace tarvo::jww {

bool ReadJww(const uint8_t* data, size_t size, JwwReadResult& out, std::string& error) {
  // Clears a reused result, so a failed decode cannot leave an earlier drawing's data in it.
  out = JwwReadResult();
  error.clear();
  try {
    ByteCursor in(data, size);
    detail::ReadHeader(in, out.document.header, out.extendedPointRadius);
    // Must stand between the two calls: ReadHeader leaves the cursor on the first entity byte.
    out.entitySectionOffset = in.Offset();
    detail::ReadEntitySection(in, out.document.header.version, out.document);
    return true;
  } catch (const DecodeError& e) {
    error = e.what();
  } catch (const std::bad_alloc&) {
    error = "out of memory while decoding";
  }
  return false;
}

bool ReadJww(const uint8_t* data, size_t size, JwwDocument& out, std::string& error) {
  JwwReadResult result;
  const bool ok = ReadJww(data, size, result, error);
  // Moved on failure too, so the caller gets the part decoded before the fault.
  out = std::move(result.document);
  return ok;
}

bool ReadJwwFile(const std::string& path, JwwReadResult& out, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = std::string("cannot open: ") + std::strerror(errno);
    return false;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  if (in.bad()) {
    error = "read error";
    return false;
  }
  return ReadJww(bytes.data(), bytes.size(), out, error);
}

}  // namespace tarvo::jww
