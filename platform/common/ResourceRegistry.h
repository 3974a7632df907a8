#pragma once
// Inside the platform layer: which registered module a template belongs to.
#include "platform/Resources.h"

namespace tarvo::platform {

/// The registered module whose table holds this very template, or null.
ModuleHandle ModuleOfTemplate(const DialogTemplate* dialog);

}  // namespace tarvo::platform
