// The SVG input on any bytes. It refuses with one line "fuzz.svg: ..." or
// plays the document as one document of well-formed calls.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/DocumentCalls.h"
#include "fuzz/FuzzSupport.h"
#include "tools/pdf/PdfDocument.h"
#include "tools/pdf/PdfPlay.h"
#include "tools/svg/SvgToPdf.h"

using namespace tarvo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<unsigned char> bytes(data, data + size);
  fuzz::DocumentCalls calls;
  try {
    svg::SvgPage page = svg::SvgToPdf("fuzz.svg", bytes);
    TARVO_FUZZ_CHECK(page.widthPt > 0 && page.heightPt > 0);
    pdf::PdfDocument document("fuzz.svg", std::move(page.pdf));
    TARVO_FUZZ_CHECK(document.PageCount() == 1);
    pdf::PlayOptions options;
    options.pages = {0};
    pdf::PlayPdf(document, calls, options);
    TARVO_FUZZ_CHECK(calls.started == 1 && calls.ended == 1 && !calls.open);
  } catch (const svg::SvgError& error) {
    const std::string message = error.what();
    TARVO_FUZZ_CHECK_MSG(message.compare(0, 10, "fuzz.svg: ") == 0, message);
    TARVO_FUZZ_CHECK_MSG(message.find('\n') == std::string::npos, message);
    TARVO_FUZZ_CHECK(calls.started == 0);
  }
  return 0;
}
