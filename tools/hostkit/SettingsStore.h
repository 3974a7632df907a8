#pragma once
// The settings block that the host keeps for the driver between runs, in a
// file of the host folder.
#include <string>

#include "tools/hostkit/DriverSession.h"

namespace tarvo::hostkit {

inline constexpr const char* kSettingsFileName = "settings.bin";

/// <host folder>/settings.bin, the host folder being the host library's.
std::string DefaultSettingsPath();

/// The stored block when the file holds one shaped like the driver's default
/// block (same size and driver-extra size); otherwise the default block, and
/// a note in `problem` when a file was there but unusable.
SettingsBytes LoadStoredSettings(const std::string& path, const SettingsBytes& defaults,
                                 std::string& problem);

/// Writes the block to a temporary file beside the path, flushes it and
/// renames it over the old one, so that a crash never leaves half a block.
/// Creates the folder when needed.
bool StoreSettings(const std::string& path, const SettingsBytes& block, std::string& error);

}  // namespace tarvo::hostkit
