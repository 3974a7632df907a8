// Builds without the rasteriser (the Windows program) write SVG only.
#include "tools/jwwview/Png.h"

namespace tarvo::jwwview {

bool PngAvailable() { return false; }

bool WritePng(const jww::JwwDocument&, const std::string&, std::string& error) {
  error = "this tarvo was built without PNG output; write an SVG picture instead";
  return false;
}

bool WritePngInParts(const jww::JwwDocument& document, const std::string& path, size_t,
                     std::string& error) {
  return WritePng(document, path, error);
}

}  // namespace tarvo::jwwview
