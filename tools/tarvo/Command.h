#pragma once
// Subcommands of the host program register themselves with a static
// CommandRegistration in their own file.
#include <string>
#include <vector>

namespace tarvo::program {

/// Exit status: 0 success, 1 a failed job, 2 bad usage.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

struct Command {
  const char* name;
  const char* summary;
  /// args excludes the program and command names.
  int (*run)(const std::vector<std::string>& args);
};

const std::vector<Command>& Commands();

struct CommandRegistration {
  explicit CommandRegistration(const Command& command);
};

/// True when args holds -h or --help.
bool WantsHelp(const std::vector<std::string>& args);

}  // namespace tarvo::program
