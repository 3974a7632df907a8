// String resources from the registered tables (UTF-8 text).
#include "platform/Resources.h"

namespace tarvo::platform {

bool LoadString(ModuleHandle module, int id, std::string& text) {
  text.clear();
  if (module == nullptr) return false;
  for (const StringResource& entry : module->strings) {
    if (entry.id == id && entry.text != nullptr) {
      text = entry.text;
      return true;
    }
  }
  return false;
}

}  // namespace tarvo::platform
