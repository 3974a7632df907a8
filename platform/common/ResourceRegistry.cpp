// The registry of module resources by file name, the same in every build.
#include "platform/common/ResourceRegistry.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "platform/Resources.h"

namespace tarvo::platform {
namespace {

// Function-local, so that modules registering from their own static
// initialisers never meet an unconstructed list.
std::vector<const ModuleResources*>& Registered() {
  // A static registration object's constructor comes through here, so the list is complete before
  // that object is and outlives it at exit.
  static std::vector<const ModuleResources*> modules;
  return modules;
}

bool SameFileName(const std::string& a, const char* b) {
  std::string other = b != nullptr ? b : "";
  if (a.size() != other.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // The casts matter for bytes above 0x7F, since tolower is undefined for most negative values.
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(other[i])))
      return false;
  }
  return true;
}

}  // namespace

void RegisterModuleResources(const ModuleResources* resources) {
  if (resources != nullptr) Registered().push_back(resources);
}

void UnregisterModuleResources(const ModuleResources* resources) {
  auto& modules = Registered();
  auto found = std::find(modules.rbegin(), modules.rend(), resources);
  // A reverse iterator's base() lies one past its element: for index 2, found.base() is at 3 and
  // next(found).base() at 2. A pointer registered twice loses its newest entry.
  if (found != modules.rend()) modules.erase(std::next(found).base());
}

ModuleHandle FindModule(const std::string& fileName) {
  const auto& modules = Registered();
  // Newest first, so that a later registration hides an earlier one.
  for (auto it = modules.rbegin(); it != modules.rend(); ++it)
    if (SameFileName(fileName, (*it)->fileName)) return *it;
  return nullptr;
}

const DialogTemplate* FindDialogTemplate(ModuleHandle module, int id) {
  if (module == nullptr) return nullptr;
  for (const DialogTemplate& dialog : module->dialogs)
    if (dialog.id == id) return &dialog;
  return nullptr;
}

const char* RegisteredString(ModuleHandle module, int id) {
  if (module == nullptr) return nullptr;
  // An entry with null text is passed over, so a later one with the same id can still answer.
  for (const StringResource& entry : module->strings)
    if (entry.id == id && entry.text != nullptr) return entry.text;
  return nullptr;
}

ModuleHandle ModuleOfTemplate(const DialogTemplate* dialog) {
  for (const ModuleResources* module : Registered()) {
    // Compares addresses, since modules may share ids; a copied template matches none.
    for (const DialogTemplate& own : module->dialogs)
      if (&own == dialog) return module;
  }
  return nullptr;
}

}  // namespace tarvo::platform
