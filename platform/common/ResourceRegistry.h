#pragma once
// Inside the platform layer: lookups in the registered tables.
#include "platform/Resources.h"

namespace tarvo::platform {

/// The registered module whose table holds this very template, or null.
ModuleHandle ModuleOfTemplate(const DialogTemplate* dialog);

/// The text of the module's registered string of that id, or null.
const char* RegisteredString(ModuleHandle module, int id);

}  // namespace tarvo::platform
