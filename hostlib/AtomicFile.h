#pragma once
// Replacing a file whole, so that a crash leaves either the old or the new one.
#include <string>
#include <string_view>

#include "platform/Files.h"

namespace tarvo::hostlib {

enum class FileExisting { kReplace, kKeep };

/// Writes the bytes to a new temporary file beside `path`, flushes it to the
/// disk and renames it to `path`. With kKeep an existing `path` is left alone
/// and the call fails. False (and `path` untouched) on any error, whose
/// system code goes to `error` when given.
bool WriteFileAtomically(const std::string& path, std::string_view bytes,
                         FileExisting existing = FileExisting::kReplace,
                         platform::SystemError* error = nullptr);

}  // namespace tarvo::hostlib
