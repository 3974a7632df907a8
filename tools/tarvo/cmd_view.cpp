// tarvo view FILE.jww [-o FILE.svg]: a picture of a drawing.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "jww/Reader.h"
#include "tools/jwwview/Svg.h"
#include "tools/tarvo/Command.h"

namespace tarvo::program {
namespace {

constexpr const char* kUsage =
    "usage: tarvo view FILE.jww [-o FILE.svg]\n"
    "\n"
    "Draws a JWW drawing as SVG: upright, fitted with a margin, on white; lines,\n"
    "arcs and solids in their pen colours, texts at their place and angle, points\n"
    "as small marks. Without -o the picture goes beside the drawing, with the\n"
    "extension .svg.\n"
    "\n"
    "  -o, --output FILE   where to write the SVG\n";

int RunView(const std::vector<std::string>& args) {
  if (WantsHelp(args)) {
    std::fputs(kUsage, stdout);
    return kExitOk;
  }
  std::string path, output;
  for (size_t k = 0; k < args.size(); ++k) {
    const std::string& arg = args[k];
    if (arg == "-o" || arg == "--output") {
      if (k + 1 == args.size()) {
        std::fprintf(stderr, "tarvo view: %s needs a file name\n%s", arg.c_str(), kUsage);
        return kExitUsage;
      }
      output = args[++k];
    } else if (!arg.empty() && arg[0] == '-') {
      std::fprintf(stderr, "tarvo view: unknown option '%s'\n%s", arg.c_str(), kUsage);
      return kExitUsage;
    } else if (path.empty()) {
      path = arg;
    } else {
      std::fprintf(stderr, "tarvo view: one file at a time\n%s", kUsage);
      return kExitUsage;
    }
  }
  if (path.empty()) {
    std::fputs(kUsage, stderr);
    return kExitUsage;
  }
  if (output.empty()) output = std::filesystem::path(path).replace_extension(".svg").string();

  jww::JwwReadResult file;
  std::string error;
  if (!jww::ReadJwwFile(path, file, error)) {
    std::fprintf(stderr, "tarvo view: %s: %s\n", path.c_str(), error.c_str());
    return kExitFailed;
  }
  {
    std::ofstream out(output, std::ios::binary | std::ios::trunc);
    if (out) {
      jwwview::WriteSvg(out, file.document);
      out.close();
    }
    if (!out) {
      std::error_code ignored;
      std::filesystem::remove(output, ignored);  // no half-written picture
      std::fprintf(stderr, "tarvo view: %s: cannot write the picture\n", output.c_str());
      return kExitFailed;
    }
  }
  return kExitOk;
}

const CommandRegistration kView({"view", "draw a .jww drawing as an SVG picture", RunView});

}  // namespace
}  // namespace tarvo::program
