#pragma once
// Reading an input and probing an output the way the user's messages need
// them: with the system's own reason for a failure.
#include <string>
#include <vector>

namespace tarvo::hostkit {

/// The whole file. False and a one-line error: "cannot open PATH: REASON"
/// with the system's reason, or "PATH: is a folder, not a file".
bool ReadInputFile(const std::string& path, std::vector<char>& bytes, std::string& error);

/// Why a file cannot be created (or replaced) at path, as the system words it
/// ("Permission denied"); empty when it could be. Leaves nothing behind: a
/// file that the probe itself created is removed again.
std::string CreateFailureReason(const std::string& path);

}  // namespace tarvo::hostkit
