#pragma once
// The driver module's resources: dialog templates 101 and 3002 and the string
// table, registered under the module's file name "Tarvo.hdi" while the module
// is loaded.
#include <string>

#include "framework/ModuleState.h"
#include "platform/Resources.h"

namespace tarvo::dialogs {

const platform::ModuleResources& DriverModuleResources();
/// The module state that makes dialogs load the driver module's templates.
framework::ModuleState& DriverModuleState();
/// A string of the driver module, found by its file name.
std::string LoadDriverString(int id);

}  // namespace tarvo::dialogs
