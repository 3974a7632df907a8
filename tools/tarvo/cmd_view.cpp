// tarvo view FILE.jww [-o FILE.svg|FILE.png]: a picture of a drawing.
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "jww/Reader.h"
#include "tools/jwwview/Png.h"
#include "tools/jwwview/Svg.h"
#include "tools/tarvo/Command.h"

namespace tarvo::program {
namespace {

constexpr const char* kUsage =
    "usage: tarvo view FILE.jww [-o FILE.svg|FILE.png]\n"
    "\n"
    "Draws a JWW drawing as it prints: upright on its paper (the sheet size the\n"
    "drawing names, centred on its origin), lines and arcs in their pen colours and\n"
    "widths (width 0 as the thinnest line), solids in their own colours, texts at\n"
    "their place and angle, points as small marks. Without -o the picture goes\n"
    "beside the drawing as SVG, with the extension .svg; -o FILE.png writes a PNG\n"
    "image (1600 pixels on its long side) instead.\n"
    "\n"
    "  -o, --output FILE   where to write the picture (.svg or .png)\n";

enum class PictureKind { kSvg, kPng, kUnknown };

// Only the extension decides, in any letter case: "plan.PNG" gives kPng. A file named just ".svg"
// has no extension for std::filesystem and gives kUnknown.
PictureKind KindOf(const std::string& path) {
  std::string extension = std::filesystem::path(path).extension().string();
  // std::tolower is undefined for negative values other than EOF, which a plain char can hold for
  // non-ASCII bytes, hence the cast.
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension == ".svg"   ? PictureKind::kSvg
         : extension == ".png" ? PictureKind::kPng
                               : PictureKind::kUnknown;
}

}  // namespace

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
      // Takes the next argument whatever it looks like, even with a leading '-', and steps over
      // it. A repeated -o replaces the earlier name.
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
  // Only the last extension is replaced: "a.b.jww" becomes "a.b.svg" in the same folder. An empty
  // name after -o counts as no -o.
  if (output.empty()) output = std::filesystem::path(path).replace_extension(".svg").string();
  // The output kind is settled before the drawing is read, so a wrong extension or missing PNG
  // support ends the run without touching any file.
  const PictureKind kind = KindOf(output);
  if (kind == PictureKind::kUnknown) {
    std::fprintf(stderr, "tarvo view: %s: the picture is written as .svg or .png\n%s",
                 output.c_str(), kUsage);
    return kExitUsage;
  }
  if (kind == PictureKind::kPng && !jwwview::PngAvailable()) {
    std::string why;
    // Called with an empty document only for the reason it leaves in why; its result is not used.
    jwwview::WritePng(jww::JwwDocument(), output, why);
    std::fprintf(stderr, "tarvo view: %s\n", why.c_str());
    return kExitUsage;
  }

  jww::JwwReadResult file;
  std::string error;
  if (!jww::ReadJwwFile(path, file, error)) {
    std::fprintf(stderr, "tarvo view: %s: %s\n", path.c_str(), error.c_str());
    return kExitFailed;
  }
  if (kind == PictureKind::kPng) {
    if (!jwwview::WritePng(file.document, output, error)) {
      std::fprintf(stderr, "tarvo view: cannot write %s: %s\n", output.c_str(), error.c_str());
      return kExitFailed;
    }
    return kExitOk;
  }
  {
    // Cleared so that an error left by earlier calls is not reported as the cause of this one.
    errno = 0;
    std::ofstream out(output, std::ios::binary | std::ios::trunc);
    const int opened = errno;
    if (out) {
      jwwview::WriteSvg(out, file.document);
      // Closing flushes the buffered rest, so a failure that shows only then, such as a full disk,
      // still sets the stream state tested next.
      out.close();
    }
    if (!out) {
      // Read before the file is removed, as that call may change errno. The value saved after
      // opening serves when errno has been reset since, and "write failed" when both are 0.
      const int reason = errno != 0 ? errno : opened;
      std::error_code ignored;
      std::filesystem::remove(output, ignored);  // no half-written picture
      std::fprintf(stderr, "tarvo view: cannot write %s: %s\n", output.c_str(),
                   reason != 0 ? std::strerror(reason) : "write failed");
      return kExitFailed;
    }
  }
  return kExitOk;
}

}  // namespace tarvo::program
