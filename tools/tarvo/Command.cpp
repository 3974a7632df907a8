/*
 * Holds the table of subcommands, which ties each name and summary to the function that runs it,
 * and the test for a request for help among a command's arguments.
 */
#include "tools/tarvo/Command.h"

namespace tarvo::program {

const std::vector<Command>& Commands() {
  // In name order, as the usage lists them.
  static const std::vector<Command> commands = {
      {"dump", "print what a .jww drawing holds (--json for scripts)", RunDump},
      {"papers", "list, add, delete or reset the paper list", RunPapers},
      {"plot", "play plot scripts, EMF, PDF and SVG into JWW drawings", RunPlot},
      {"settings", "choose paper and precision in the driver's dialog", RunSettings},
      {"view", "draw a .jww drawing as it prints, as SVG or PNG", RunView},
  };
  return commands;
}

// The position does not matter: "a.jww --help" asks for help too.
bool WantsHelp(const std::vector<std::string>& args) {
  for (const std::string& arg : args)
    if (arg == "-h" || arg == "--help") return true;
  return false;
}

}  // namespace tarvo::program
