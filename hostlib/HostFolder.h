#pragma once
// Where the host keeps its files, and how host paths map onto this system.
#include <string>
#include <string_view>

namespace tarvo::hostlib {

/// The host folder without a trailing separator: $TARVO_HOME when set and not
/// empty, else $XDG_DATA_HOME/tarvo when that is an absolute path, else
/// ~/.local/share/tarvo (on Windows %LOCALAPPDATA%\tarvo). Read anew on every
/// call, so that a changed environment takes effect.
std::string ResolveHostFolder();

/// A host path ("\" separated, as the driver builds it) as a path of this system.
std::string NativePath(std::string_view hostPath);

/// Creates the folder and its parents; true when it exists afterwards.
bool EnsureFolder(const std::string& folder);

/// The folder part of a path ("" when it has none).
std::string ParentFolder(const std::string& path);

}  // namespace tarvo::hostlib
