// tarvo dump FILE.jww [--json]: what a drawing holds, for people or scripts.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "jww/Reader.h"
#include "tools/jwwview/Dump.h"
#include "tools/tarvo/Command.h"

namespace tarvo::program {
namespace {

constexpr const char* kUsage =
    "usage: tarvo dump FILE.jww [--json]\n"
    "\n"
    "Decodes a JWW drawing and prints its version, the entity counts by kind and\n"
    "one line per entity in drawing order with its attributes and coordinates\n"
    "(texts converted from CP932 to UTF-8), then the block definitions.\n"
    "\n"
    "  --json   the same as one JSON object\n";

}  // namespace

// Goes through all arguments before touching the file, so a wrong option after the name still ends
// with the usage and status 2. A request for help wins over any mistake beside it.
int RunDump(const std::vector<std::string>& args) {
  if (WantsHelp(args)) {
    std::fputs(kUsage, stdout);
    return kExitOk;
  }
  bool json = false;
  std::string path;
  for (const std::string& arg : args) {
    if (arg == "--json") {
      json = true;
    } else if (!arg.empty() && arg[0] == '-') {
      // A lone "-" ends here too; a file whose name begins with a dash needs a path before it, as
      // in "./-a.jww".
      std::fprintf(stderr, "tarvo dump: unknown option '%s'\n%s", arg.c_str(), kUsage);
      return kExitUsage;
    } else if (path.empty()) {
      path = arg;
    } else {
      std::fprintf(stderr, "tarvo dump: one file at a time\n%s", kUsage);
      return kExitUsage;
    }
  }
  // Also reached when the only argument is an empty string, which leaves path empty.
  if (path.empty()) {
    std::fputs(kUsage, stderr);
    return kExitUsage;
  }
  jww::JwwReadResult file;
  std::string error;
  if (!jww::ReadJwwFile(path, file, error)) {
    std::fprintf(stderr, "tarvo dump: %s: %s\n", path.c_str(), error.c_str());
    return kExitFailed;
  }
  if (json)
    jwwview::WriteJson(std::cout, path, file);
  else
    jwwview::WriteSummary(std::cout, path, file);
  // Output is buffered, so a full disk may show only at the flush; testing the stream after it
  // keeps a dump that was cut off from ending with status 0.
  std::cout.flush();
  if (!std::cout) {
    std::fprintf(stderr, "tarvo dump: %s: cannot write the output\n", path.c_str());
    return kExitFailed;
  }
  return kExitOk;
}

}  // namespace tarvo::program
