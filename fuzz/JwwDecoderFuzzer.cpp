// The decoder on any bytes: it answers with a drawing or with a one-line
// error naming a byte offset inside the input, and never crashes, hangs or
// allocates without bound. A drawing that it accepts is written again and
// must decode once more, and writing that copy gives the same bytes: decoder
// and writer agree on every field they share.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "jww/Reader.h"
#include "jww/Writer.h"

namespace {

using namespace tarvo;

std::vector<uint8_t> Written(const jww::JwwDocument& document) {
  std::vector<uint8_t> bytes;
  jww::VectorSink sink(bytes);
  TARVO_FUZZ_CHECK(jww::WriteDocument(sink, document));
  return bytes;
}

void CheckError(const std::string& error, size_t size) {
  if (error == "out of memory while decoding") return;
  const std::string prefix = "at byte ";
  TARVO_FUZZ_CHECK_MSG(error.compare(0, prefix.size(), prefix) == 0, error);
  // One line of plain text: nothing of the file reaches a terminal unescaped.
  for (char c : error) {
    TARVO_FUZZ_CHECK_MSG(c >= 0x20 && c < 0x7F, error);
  }
  char* end = nullptr;
  unsigned long long offset = std::strtoull(error.c_str() + prefix.size(), &end, 10);
  TARVO_FUZZ_CHECK_MSG(end != error.c_str() + prefix.size() && *end == ':', error);
  TARVO_FUZZ_CHECK_MSG(offset <= size, error);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  jww::JwwReadResult first;
  std::string error;
  if (!jww::ReadJww(data, size, first, error)) {
    CheckError(error, size);
    return 0;
  }
  TARVO_FUZZ_CHECK_MSG(error.empty(), error);
  TARVO_FUZZ_CHECK(first.entitySectionOffset <= size);

  const std::vector<uint8_t> once = Written(first.document);
  jww::JwwReadResult second;
  TARVO_FUZZ_CHECK_MSG(jww::ReadJww(once.data(), once.size(), second, error), error);
  const std::vector<uint8_t> twice = Written(second.document);
  TARVO_FUZZ_CHECK(once == twice);
  return 0;
}
