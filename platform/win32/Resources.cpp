// String resources from the module's own string table (LoadStringA on the
// module found by its file name). A program that links the dialogs itself
// (the test programs) has no module of that name loaded; it gets the
// registered table instead, as registered.
#include "platform/Resources.h"
#include "platform/common/ResourceRegistry.h"

#include <windows.h>
#undef LoadString  // ours, not the API's A/W switch

#include <string>

namespace tarvo::platform {

bool LoadString(ModuleHandle module, int id, std::string& text) {
  text.clear();
  if (module == nullptr) return false;
  if (HMODULE loaded = GetModuleHandleA(module->fileName); loaded != nullptr) {
    // A string table entry holds at most 65535 units.
    std::string buffer(65536, '\0');
    int length =
        LoadStringA(loaded, static_cast<UINT>(id), buffer.data(), static_cast<int>(buffer.size()));
    if (length > 0) {
      buffer.resize(static_cast<size_t>(length));
      text = std::move(buffer);
      return true;
    }
  }
  const char* registered = RegisteredString(module, id);
  if (registered == nullptr) return false;
  text = registered;
  return true;
}

}  // namespace tarvo::platform
