#pragma once
// Module resources: dialog templates and string tables that are data of a
// module and are found by the module's file name, the way GetModuleHandleA,
// FindResource and LoadString find them in a DLL on Windows. A module
// registers its table under its file name when it is loaded and withdraws it
// when it is unloaded.
#include <cstdint>
#include <span>
#include <string>

#include "platform/Export.h"

namespace tarvo::platform {

/// The kinds of control a dialog template holds.
enum class ControlKind {
  kDefaultPushButton,
  kPushButton,
  kGroupBox,
  kStatic,
  kDropDownList,   // combo box without an edit field
  kDropDownCombo,  // combo box with an edit field
  kEdit,
  kUpDown,
  kRadioButton,  // an automatic radio button
};

/// Style flags beyond the kind, after the platform's style bits.
enum ControlStyle : uint32_t {
  kStyleNone = 0,
  kStyleHidden = 1u << 0,      // created without WS_VISIBLE
  kStyleDisabled = 1u << 1,    // WS_DISABLED
  kStyleGroup = 1u << 2,       // WS_GROUP: starts a group of radio buttons
  kStyleDigitsOnly = 1u << 3,  // ES_NUMBER
  kStyleSorted = 1u << 4,      // CBS_SORT
  kStyleArrowKeys = 1u << 5,   // UDS_ARROWKEYS: the buddy's arrow keys step it
  kStyleAlignRight = 1u << 6,  // UDS_ALIGNRIGHT: sits at the buddy's right edge
};

/// Controls the user can give the focus to (statics and group boxes cannot).
constexpr bool TakesFocus(ControlKind kind) {
  return kind != ControlKind::kStatic && kind != ControlKind::kGroupBox;
}

/// Identifier of controls that nothing addresses (IDC_STATIC).
inline constexpr int kNoControlId = -1;

/// One control of a template; the rectangle is in dialog units.
struct ControlTemplate {
  int id;
  ControlKind kind;
  const char* text;  // never null; '&' marks the mnemonic
  int x, y, width, height;
  uint32_t style;
  int buddy;  // up-down controls: the id of the edit they step, else 0
};

struct DialogTemplate {
  int id;
  const char* caption;
  const char* fontName;
  int fontSize;
  int width, height;  // dialog units
  std::span<const ControlTemplate> controls;
};

struct StringResource {
  int id;
  const char* text;  // UTF-8
};

/// What a module registers: its file name and its resources.
struct ModuleResources {
  const char* fileName;
  std::span<const DialogTemplate> dialogs;
  std::span<const StringResource> strings;
};

/// A loaded module's resources (HMODULE); null when no module has the name.
using ModuleHandle = const ModuleResources*;

/// Makes a module's resources findable under its file name. A later
/// registration under the same name hides an earlier one until it is
/// withdrawn.
TARVO_PLATFORM_API void RegisterModuleResources(const ModuleResources* resources);
TARVO_PLATFORM_API void UnregisterModuleResources(const ModuleResources* resources);

/// The module of that file name; names compare without regard to letter case.
TARVO_PLATFORM_API ModuleHandle FindModule(const std::string& fileName);
/// The module's dialog template, or null.
TARVO_PLATFORM_API const DialogTemplate* FindDialogTemplate(ModuleHandle module, int id);
/// The module's string; false (and text empty) when it has none of that id.
TARVO_PLATFORM_API bool LoadString(ModuleHandle module, int id, std::string& text);

/// Registers resources for the lifetime of the object: a static one in a
/// module registers at load time and withdraws at unload.
class ModuleResourcesRegistration {
 public:
  explicit ModuleResourcesRegistration(const ModuleResources& resources) : resources_(&resources) {
    RegisterModuleResources(resources_);
  }
  ~ModuleResourcesRegistration() { UnregisterModuleResources(resources_); }
  ModuleResourcesRegistration(const ModuleResourcesRegistration&) = delete;
  ModuleResourcesRegistration& operator=(const ModuleResourcesRegistration&) = delete;

 private:
  const ModuleResources* resources_;
};

}  // namespace tarvo::platform
