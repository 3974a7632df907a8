/*
 * Keeps one pointer to the state in force, which scopes swap and restore, with a program-wide
 * state as the fallback.
 */
#include "framework/ModuleState.h"

#include "platform/Resources.h"

namespace tarvo::framework {
namespace {

ModuleState& ProgramState() {
  static ModuleState state;
  return state;
}

ModuleState* current = nullptr;

}  // namespace

ModuleState& CurrentModuleState() { return current != nullptr ? *current : ProgramState(); }

ModuleStateScope::ModuleStateScope(ModuleState& state) : previous_(current) { current = &state; }

// Scopes must end in reverse order; a null previous_ brings the program's own state back.
ModuleStateScope::~ModuleStateScope() { current = previous_; }

std::string LoadModuleString(const std::string& moduleFileName, int id) {
  std::string text;
  platform::LoadString(platform::FindModule(moduleFileName), id, text);
  return text;
}

}  // namespace tarvo::framework
