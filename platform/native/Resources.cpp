// String resources from the registered tables (UTF-8 text).
#include "platform/Resources.h"
#include "platform/common/ResourceRegistry.h"

namespace tarvo::platform {

bool LoadString(ModuleHandle module, int id, std::string& text) {
  text.clear();
  if (module == nullptr) return false;
  const char* registered = RegisteredString(module, id);
  if (registered == nullptr) return false;
  text = registered;
  return true;
}

}  // namespace tarvo::platform
