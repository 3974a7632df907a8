#include "tools/tarvo/InputFormatTable.h"

#include "tools/plotscript/ScriptInput.h"
#if defined(TARVO_HAVE_EMF_INPUT)
#include "tools/emf/EmfInput.h"
#endif
#if defined(TARVO_HAVE_PDF_INPUT)
#include "tools/pdf/PdfInput.h"
#endif
#if defined(TARVO_HAVE_SVG_INPUT)
#include "tools/svg/SvgInput.h"
#endif

namespace tarvo::program {

const std::vector<hostkit::InputFormat>& InputFormats() {
  // name, extensions, reader, drawing per page. The EMF, PDF and SVG inputs
  // need libraries that the Windows build does not have (tools/tarvo/CMakeLists.txt).
  static const std::vector<hostkit::InputFormat> formats = {
#if defined(TARVO_HAVE_EMF_INPUT)
    {"enhanced metafile", {".emf"}, &emf::CreateEmfReader, false},
#endif
#if defined(TARVO_HAVE_PDF_INPUT)
    {"PDF document", {".pdf"}, &pdf::CreatePdfReader, true},
#endif
    {"plot script", {".plot", ".txt"}, &plotscript::CreateScriptReader, false},
#if defined(TARVO_HAVE_SVG_INPUT)
    {"SVG document", {".svg"}, &svg::CreateSvgReader, false},
#endif
  };
  return formats;
}

}  // namespace tarvo::program
