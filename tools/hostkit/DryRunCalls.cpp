#include "tools/hostkit/DryRunCalls.h"

#include "tools/hostkit/SettingsBlock.h"

namespace tarvo::hostkit {

int32_t DryRunCalls::ApplySettings(const SettingsChange& change, std::string& error) {
  // The same check as the real change, on a scratch block.
  SettingsBytes scratch(settings_offset::kEnd, 0);
  return ApplyChange(scratch, change, papers_, error) ? 1 : 0;
}

}  // namespace tarvo::hostkit
