// The EMF reader on any bytes. It refuses with "NAME: ..." or accepts a file
// whose records lie inside it, start with the header and end with the
// end-of-file record; an accepted file plays as one document (start first,
// end last, each once) of well-formed calls, on an A4 page.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/DocumentCalls.h"
#include "fuzz/FuzzSupport.h"
#include "tools/emf/EmfFile.h"
#include "tools/emf/EmfReplay.h"

namespace {

using namespace tarvo;

constexpr uint32_t kHeaderRecord = 1;
constexpr uint32_t kEndOfFileRecord = 14;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<char> bytes(reinterpret_cast<const char*>(data),
                          reinterpret_cast<const char*>(data) + size);
  fuzz::DocumentCalls calls(fuzz::Shapes::kAsRecorded);
  try {
    emf::EmfFile file("fuzz.emf", std::move(bytes));
    const std::vector<emf::EmfRecord>& records = file.Records();
    TARVO_FUZZ_CHECK(!records.empty());
    TARVO_FUZZ_CHECK(records.front().type == kHeaderRecord);
    TARVO_FUZZ_CHECK(records.back().type == kEndOfFileRecord);
    uint64_t next = 0;
    for (const emf::EmfRecord& record : records) {
      TARVO_FUZZ_CHECK(record.offset == next);
      TARVO_FUZZ_CHECK(record.size >= 8 && record.size % 4 == 0);
      next = uint64_t{record.offset} + record.size;
      TARVO_FUZZ_CHECK(next <= size);
    }
    emf::ReplayOptions options;
    options.fit = (size & 1) != 0;
    emf::PlayEmf(file, calls, options);
    // One document, started first and ended last.
    TARVO_FUZZ_CHECK(calls.started == 1 && calls.ended == 1 && !calls.open);
  } catch (const emf::EmfError& error) {
    const std::string message = error.what();
    TARVO_FUZZ_CHECK_MSG(message.compare(0, 10, "fuzz.emf: ") == 0, message);
    TARVO_FUZZ_CHECK_MSG(message.find('\n') == std::string::npos, message);
    TARVO_FUZZ_CHECK(calls.started <= 1);
  }
  return 0;
}
