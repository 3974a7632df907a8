#include "dialogs/DlgTarvoCustom.h"
#include "dialogs/ModuleResources.h"
#include "driver/Guarded.h"
#include "driver/entries/ModuleDriver.h"
#include "framework/ModuleState.h"
#include "framework/Window.h"

namespace tarvo {

int32_t ModuleDriver::ShowProperties(WindowHandle parent) noexcept {
  // Nothing crosses into the host; the settings hold whatever OK wrote.
  return Guarded(1, [&] {
    // The dialog's template comes from this module's resources, not from the
    // host program's.
    framework::ModuleStateScope moduleState(dialogs::DriverModuleState());
    framework::TemporaryWindow owner(parent);
    dialogs::CDlgTarvoCustom dialog(owner.get());
    dialog.driver = this;
    dialog.settings = &settings;
    dialog.DoModal();
    return 1;
  });
}

}  // namespace tarvo
