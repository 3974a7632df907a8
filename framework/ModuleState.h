#pragma once
// The framework's per-module state: which module's resources a dialog takes
// its template from. Each module that links the framework has its own current
// state; code entered from the host switches it to the module's own for the
// duration of the call (AFX_MANAGE_STATE in the application framework).
#include <string>

namespace tarvo::framework {

struct ModuleState {
  /// File name of the module whose resources dialogs are loaded from.
  std::string resourceModule;
};

/// The state in force; the program's own (no resource module) by default.
ModuleState& CurrentModuleState();

/// Switches the current state for the lifetime of the object.
class ModuleStateScope {
 public:
  explicit ModuleStateScope(ModuleState& state);
  ~ModuleStateScope();
  ModuleStateScope(const ModuleStateScope&) = delete;
  ModuleStateScope& operator=(const ModuleStateScope&) = delete;

 private:
  ModuleState* previous_;
};

/// A string resource of the module with that file name; empty when the module
/// or the string is missing (as LoadString leaves a string).
std::string LoadModuleString(const std::string& moduleFileName, int id);

}  // namespace tarvo::framework
