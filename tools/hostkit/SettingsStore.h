#pragma once
// The settings block that the host keeps for the driver between runs, in a
// file of the host folder.
#include <string>
#include <vector>

#include "host/PaperSize.h"

#include "tools/hostkit/DriverSession.h"

namespace tarvo::hostkit {

inline constexpr const char* kSettingsFileName = "settings.bin";

/// <host folder>/settings.bin, the host folder being the host library's.
std::string DefaultSettingsPath();

/// The stored block when the file holds one shaped like the driver's default
/// block (same size and driver-extra size); the default block when there is
/// no file. A damaged file (another size or driver-extra size) is kept as
/// PATH.damaged and the defaults are answered, with a note in `problem`. A
/// file that cannot be read (a folder, no permission) answers an empty block
/// and the reason in `problem`: the caller stops rather than lose the
/// settings a user kept.
SettingsBytes LoadStoredSettings(const std::string& path, const SettingsBytes& defaults,
                                 std::string& problem);

/// A warning when the block's paper code is not in the list (and not the
/// custom paper 0): the driver then keeps the paper it applied last, which
/// the warning names. Empty when the code is in the list.
std::string UnknownPaperWarning(const SettingsBytes& block, const std::vector<PaperSize>& papers);

/// Writes the block to a temporary file beside the path, flushes it and
/// renames it over the old one, so that a crash never leaves half a block.
/// Creates the folder when needed.
bool StoreSettings(const std::string& path, const SettingsBytes& block, std::string& error);

}  // namespace tarvo::hostkit
