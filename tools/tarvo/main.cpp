// tarvo: the host program. It plays drawings through the driver module the
// way a CAD host does and looks at the drawings it writes.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/ProcessHeap.h"
#include "tarvo/TarvoVersion.h"
#include "tools/tarvo/Command.h"

namespace {

void PrintUsage(std::FILE* out) {
  std::fprintf(out, "usage: tarvo COMMAND [ARGS...]\n\ncommands:\n");
  for (const auto& command : tarvo::program::Commands())
    std::fprintf(out, "  %-10s %s\n", command.name, command.summary);
  std::fprintf(out, "\n'tarvo help COMMAND' or 'tarvo COMMAND --help' describes a command.\n"
                   "'tarvo --version' prints the version.\n");
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tarvo::program;
  // A plot of a million-vertex fill frees and takes blocks of tens of
  // megabytes from one phase to the next.
  tarvo::platform::ReturnLargeBlocksWhenFreed();
  if (argc < 2) {
    PrintUsage(stderr);
    return kExitUsage;
  }
  std::string name = argv[1];
  std::vector<std::string> args(argv + 2, argv + argc);
  if (name == "help" && !args.empty()) {
    // tarvo help COMMAND is tarvo COMMAND --help.
    if (args.size() > 1) {
      std::fprintf(stderr, "tarvo help: one command at a time\n");
      return kExitUsage;
    }
    name = args[0];
    args = {"--help"};
  } else if (name == "-h" || name == "--help" || name == "help") {
    PrintUsage(stdout);
    return kExitOk;
  }
  if (name == "--version") {
    std::printf("tarvo %s\n", TARVO_VERSION);
    return kExitOk;
  }
  for (const Command& command : Commands())
    if (name == command.name) return command.run(args);
  std::fprintf(stderr, "tarvo: unknown command '%s'\n", name.c_str());
  PrintUsage(stderr);
  return kExitUsage;
}
