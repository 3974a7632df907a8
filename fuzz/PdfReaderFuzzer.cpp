// The PDF input on any bytes. It refuses with one line "fuzz.pdf: ..." or
// accepts a document of at least one page; every page then plays as one
// document of well-formed calls, and a page that cannot be read stops with
// "fuzz.pdf: page N: ...".
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/DocumentCalls.h"
#include "fuzz/FuzzSupport.h"
#include "tools/pdf/PdfDocument.h"
#include "tools/pdf/PdfPlay.h"

using namespace tarvo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<unsigned char> bytes(data, data + size);
  fuzz::DocumentCalls calls;
  try {
    pdf::PdfDocument document("fuzz.pdf", std::move(bytes));
    TARVO_FUZZ_CHECK(document.PageCount() >= 1);
    pdf::PlayOptions options;
    options.fit = (size & 1) != 0;
    // At most a few pages: each is played in full.
    for (int i = 0; i < document.PageCount() && i < 4; ++i) options.pages.push_back(i);
    std::vector<pdf::PageCounts> counts = pdf::PlayPdf(document, calls, options);
    TARVO_FUZZ_CHECK(counts.size() == options.pages.size());
    TARVO_FUZZ_CHECK(calls.started == static_cast<int>(options.pages.size()));
    TARVO_FUZZ_CHECK(calls.ended == calls.started && !calls.open);
  } catch (const pdf::PdfError& error) {
    const std::string message = error.what();
    TARVO_FUZZ_CHECK_MSG(message.compare(0, 10, "fuzz.pdf: ") == 0, message);
    TARVO_FUZZ_CHECK_MSG(message.find('\n') == std::string::npos, message);
    // A page that stopped was ended too, so that the driver lets it go.
    TARVO_FUZZ_CHECK(!calls.open || message.find(": page ") != std::string::npos);
  }
  return 0;
}
