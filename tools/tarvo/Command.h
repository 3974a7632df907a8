#pragma once
// The subcommands of the host program: one table (Command.cpp), each
// command's code in its own cmd_NAME.cpp.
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

/// Every subcommand, by name.
const std::vector<Command>& Commands();

int RunDump(const std::vector<std::string>& args);
int RunPapers(const std::vector<std::string>& args);
int RunPlot(const std::vector<std::string>& args);
int RunSettings(const std::vector<std::string>& args);
int RunView(const std::vector<std::string>& args);

/// True when args holds -h or --help.
bool WantsHelp(const std::vector<std::string>& args);

}  // namespace tarvo::program
