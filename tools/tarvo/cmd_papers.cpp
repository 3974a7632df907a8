// tarvo papers: the paper list of the host folder, for scripts.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "host/HostLibrary.h"
#include "hostlib/PaperListLock.h"
#include "platform/Files.h"
#include "tools/hostkit/DriverErrors.h"
#include "tools/hostkit/TextWidth.h"
#include "tools/tarvo/Command.h"
#include "tools/tarvo/DriverAccess.h"

namespace tarvo::program {
namespace {

using namespace tarvo::hostkit;

// The driver's paper file below the host folder, joined as the driver joins it.
constexpr const char* kPaperFileSuffix = "\\paper\\TarvoPaper.per";
// Where the paper dialog numbers new papers from.
constexpr int32_t kFirstUserPaperCode = 650;
// The settings block holds the paper code in 16 bits; 0 is the custom paper.
constexpr int32_t kLargestPaperCode = 32767;
// Compared with std::string::size, so it counts bytes: a name with multi-byte characters reaches
// the limit in fewer characters.
constexpr size_t kLongestName = 63;

// The paper file as the user's system writes paths.
std::string PaperFileForDisplay() {
  std::string path = std::string(VemuGetAppFullPath()) + kPaperFileSuffix;
#if !defined(_WIN32)
  // Outside Windows a backslash is an ordinary character to std::filesystem, so Reset also needs
  // this form to find the file, while the host library's calls get the path with backslashes.
  std::replace(path.begin(), path.end(), '\\', '/');
#endif
  return path;
}

// The path and the code limits are filled in from the same values the actions use, so the text
// follows when they change.
void PrintHelp(std::FILE* out) {
  std::fprintf(out,
               "usage: tarvo papers list\n"
               "       tarvo papers add NAME WIDTH HEIGHT LEFT RIGHT TOP BOTTOM [--code N]\n"
               "       tarvo papers delete NAME\n"
               "       tarvo papers reset\n"
               "\n"
               "The paper list of the host folder (%s),\n"
               "through the driver. Sizes and margins are in millimetres, to a tenth; WIDTH\n"
               "and HEIGHT are those of the paper upright. A new paper takes the lowest free\n"
               "code from %d unless --code gives one (1 to %d). Names are matched without\n"
               "regard to letter case. reset puts back the default list (ISO A0 to A5, JIS\n"
               "B4 and B5, Letter, Legal) in place of the whole list.\n",
               PaperFileForDisplay().c_str(), kFirstUserPaperCode, kLargestPaperCode);
}

// Callers return the result directly, so a mistake in the arguments ends with status 2; Failed
// does the same with status 1 for work that could not be done.
int Usage(const std::string& message) {
  std::fprintf(stderr, "tarvo papers: %s\n(see 'tarvo papers --help')\n", message.c_str());
  return kExitUsage;
}

int Failed(const std::string& message) {
  std::fprintf(stderr, "tarvo papers: %s\n", message.c_str());
  return kExitFailed;
}

// strnlen stops at the end of the array, so a name that fills it without a terminator is read
// correctly.
std::string NameOf(const PaperSize& paper) {
  return std::string(paper.name, strnlen(paper.name, sizeof paper.name));
}

// Sizes are compared first because std::equal takes no end for b and would read past a shorter
// one. The casts are needed because tolower is undefined for negative char values.
bool SameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// The result points into papers and is valid only until that vector changes; null means no match.
const PaperSize* FindByName(const std::vector<PaperSize>& papers, const std::string& name) {
  for (const PaperSize& paper : papers)
    if (SameName(NameOf(paper), name)) return &paper;
  return nullptr;
}

// Tenths of a millimetre as "297.0".
std::string Millimetres(int32_t tenths) {
  // Widened to 64 bits so that the smallest int32_t can be negated. The sign is kept apart because
  // -5 / 10 is 0 and would lose it: -5 gives "-0.5".
  int64_t value = tenths;
  std::string sign = value < 0 ? "-" : "";
  value = value < 0 ? -value : value;
  return sign + std::to_string(value / 10) + "." + std::to_string(value % 10);
}

// Millimetres from the command line, in tenths; nullopt when not a number.
std::optional<int32_t> ParseTenths(const std::string& text) {
  double value = 0;
  const char* end = text.data() + text.size();
  // from_chars reads a point as the decimal sign whatever the locale. It may stop early, so ptr is
  // compared with end: "210mm" is refused, not read as 210.
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
  // 210.04 becomes 2100 and 210.06 becomes 2101.
  double tenths = std::round(value * 10);
  // The range is tested while the value is still a double, since converting one that does not fit
  // an int32_t is undefined.
  if (std::fabs(tenths) > 2147483647.0) return std::nullopt;
  return static_cast<int32_t>(tenths);
}

// Two passes over the list: the first finds the widest name, the second prints, so the columns
// line up under the headings. The width starts at 4, the length of "NAME".
int List(DriverSession& session) {
  std::vector<PaperSize> papers = session.Papers();
  // Columns, not bytes: a Japanese name takes two columns a character.
  int nameWidth = 4;
  for (const PaperSize& paper : papers) nameWidth = std::max(nameWidth, TextColumns(NameOf(paper)));
  auto padded = [&](const std::string& name) {
    // Padded by hand because a width in the printf format would count bytes.
    return name + std::string(PaddingFor(name, nameWidth), ' ');
  };
  std::printf("%5s  %s  %7s  %7s  %6s  %6s  %6s  %6s\n", "CODE", padded("NAME").c_str(), "WIDTH",
              "HEIGHT", "LEFT", "RIGHT", "TOP", "BOTTOM");
  for (const PaperSize& paper : papers)
    std::printf("%5d  %s  %7s  %7s  %6s  %6s  %6s  %6s\n", paper.code,
                padded(NameOf(paper)).c_str(), Millimetres(paper.width).c_str(),
                Millimetres(paper.height).c_str(), Millimetres(paper.left).c_str(),
                Millimetres(paper.right).c_str(), Millimetres(paper.top).c_str(),
                Millimetres(paper.bottom).c_str());
  if (papers.empty()) std::printf("(the paper list is empty)\n");
  return kExitOk;
}

// Checks the arguments completely before reading the list, then looks for a clash of name or code,
// and only then has the driver write. The caller holds the lock on the paper file, so the list
// read here is still current at the write.
int Add(DriverSession& session, const std::vector<std::string>& args) {
  std::vector<std::string> values;
  std::optional<int32_t> code;
  for (size_t i = 0; i < args.size(); ++i) {
    // The option may stand anywhere among the values, as "--code 700" or "--code=700"; if it is
    // repeated, the last one counts.
    if (args[i] == "--code" || args[i].rfind("--code=", 0) == 0) {
      std::string text;
      if (args[i] == "--code") {
        if (i + 1 >= args.size()) return Usage("--code needs a number");
        // Steps over the number, so that it is not taken for one of the seven values.
        text = args[++i];
      } else {
        text = args[i].substr(7);
      }
      int32_t parsed = 0;
      auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
      if (text.empty() || ec != std::errc() || ptr != text.data() + text.size() || parsed < 1 ||
          parsed > kLargestPaperCode)
        return Usage("--code takes a paper code from 1 to " + std::to_string(kLargestPaperCode));
      code = parsed;
    } else {
      values.push_back(args[i]);
    }
  }
  if (values.size() != 7) return Usage("add takes NAME WIDTH HEIGHT LEFT RIGHT TOP BOTTOM");
  const std::string& name = values[0];
  if (name.empty()) return Usage("the paper name is empty");
  if (name.size() > kLongestName)
    return Usage("paper names hold at most " + std::to_string(kLongestName) + " bytes");
  static const char* const kFields[] = {"WIDTH", "HEIGHT", "LEFT", "RIGHT", "TOP", "BOTTOM"};
  // In the order of kFields: width, height, left, right, top, bottom. The checks below and the
  // call to AddPaper rely on these positions.
  int32_t tenths[6];
  for (int i = 0; i < 6; ++i) {
    std::optional<int32_t> parsed = ParseTenths(values[1 + i]);
    if (!parsed) return Usage(std::string(kFields[i]) + " '" + values[1 + i] + "' is not a length");
    // Indexes 0 and 1 are the width and height, which must be positive after rounding: 0.04 mm
    // rounds to 0 and is refused. A margin may be 0.
    if (i < 2 ? *parsed <= 0 : *parsed < 0)
      return Usage(std::string(kFields[i]) +
                   (i < 2 ? " must be above 0" : " must not be negative"));
    tenths[i] = *parsed;
  }
  // Added in 64 bits, as two large margins could overflow 32. On a width of 2100, margins of 1000
  // and 1100 are refused, while 1000 and 1099 leave a tenth of a millimetre.
  if (int64_t{tenths[2]} + tenths[3] >= tenths[0] || int64_t{tenths[4]} + tenths[5] >= tenths[1])
    return Usage("the margins leave nothing of the paper to print on");

  std::vector<PaperSize> papers = session.Papers();
  if (const PaperSize* same = FindByName(papers, name))
    return Failed("the list already has a paper named '" + NameOf(*same) + "' (code " +
                  std::to_string(same->code) + ")");
  // Codes are unique in the list as names are: a code asked for must be free, and the search for a
  // new one skips those in use.
  std::set<int32_t> used;
  for (const PaperSize& paper : papers) used.insert(paper.code);
  if (code && used.count(*code) != 0)
    return Failed("paper code " + std::to_string(*code) + " is taken");
  if (!code) {
    // With 650 and 651 taken, the new paper gets 652.
    int32_t next = kFirstUserPaperCode;
    while (used.count(next) != 0) ++next;
    code = next;
  }
  // Cleared first, so that a reason given with a failure comes from this call and not from an
  // earlier one.
  platform::SetLastError(0);
  if (session.driver().AddPaper(name.c_str(), tenths[0], tenths[1], tenths[2], tenths[3], tenths[4],
                                tenths[5], &*code) == 0)
    return Failed("the driver could not write the paper file" +
                  hostkit::ReasonSuffix(platform::LastError()));
  std::printf("added %s (code %d)\n", name.c_str(), *code);
  return kExitOk;
}

// Takes the paper out of a copy of the list and writes the whole remainder back through the host
// library; the copy must therefore be complete, or other papers would go too.
int Delete(DriverSession& session, const std::vector<std::string>& args) {
  if (args.size() != 1) return Usage("delete takes one paper NAME");
  std::vector<PaperSize> papers = session.Papers();
  const PaperSize* found = FindByName(papers, args[0]);
  if (found == nullptr) return Failed("the list has no paper named '" + args[0] + "'");
  // Name and code are copied out because found points into papers, where the erase moves later
  // entries into its place.
  const std::string name = NameOf(*found);
  const int32_t code = found->code;
  papers.erase(papers.begin() + (found - papers.data()));
  const std::string path = std::string(VemuGetAppFullPath()) + kPaperFileSuffix;
  platform::SetLastError(0);
  if (HT_WritePaperFile(path.c_str(), papers.data(), static_cast<int>(papers.size())) == 0)
    return Failed("could not write the paper file" + hostkit::ReasonSuffix(platform::LastError()));
  std::printf("deleted %s (code %d)\n", name.c_str(), code);
  return kExitOk;
}

// The host library seeds a missing paper file with its default list, so
// removing the file restores the defaults; a reader in between already sees
// them.
int Reset(DriverSession& session) {
  // Read before the file goes, as it is the only record of which papers the reset drops.
  std::vector<PaperSize> before = session.Papers();
  const std::string path = PaperFileForDisplay();
  std::error_code failed;
  // A file that is already missing sets no error, so a reset then still goes on to restore the
  // defaults.
  std::filesystem::remove(path, failed);
  if (failed) return Failed("cannot remove the paper file " + path + ": " + failed.message());
  std::vector<PaperSize> papers = session.Papers();
  // The list just read does not prove that the file was written, so the file itself is looked for.
  if (!std::filesystem::exists(path, failed))
    return Failed("the default paper list could not be written to " + path);
  std::string removed;
  for (const PaperSize& paper : before) {
    // A paper counts as kept only when both code and exact name are among the defaults; one that
    // differs in its measures alone is not reported as removed.
    bool kept = std::any_of(papers.begin(), papers.end(), [&](const PaperSize& p) {
      return p.code == paper.code && NameOf(p) == NameOf(paper);
    });
    if (!kept) removed += (removed.empty() ? "" : ", ") + NameOf(paper);
  }
  std::printf("the paper list holds the %zu default papers again%s\n", papers.size(),
              removed.empty() ? "" : ("; removed: " + removed).c_str());
  return kExitOk;
}

}  // namespace

// Rejects an unknown action or stray arguments before the driver is loaded. An edit then runs
// under the lock on the paper file from its first read to its last write.
int RunPapers(const std::vector<std::string>& args) {
  if (WantsHelp(args)) {
    PrintHelp(stdout);
    return kExitOk;
  }
  if (args.empty()) return Usage("which: list, add, delete or reset?");
  const std::string& action = args[0];
  std::vector<std::string> rest(args.begin() + 1, args.end());
  if (action != "list" && action != "add" && action != "delete" && action != "reset")
    return Usage("unknown action '" + action + "' (list, add, delete or reset)");
  if ((action == "list" || action == "reset") && !rest.empty())
    return Usage(action + " takes no arguments");

  DriverAccess driver;
  if (!OpenDriver("papers", driver)) return kExitFailed;
  // Listing changes nothing and returns before the lock is taken.
  if (action == "list") return List(*driver.session);
  // An edit reads the list, changes it and writes it whole: no other process
  // writes in between, so nothing another writer added is dropped and a new
  // code is free when it is written.
  const std::string path = std::string(VemuGetAppFullPath()) + kPaperFileSuffix;
  if (TarvoLockPaperFile(path.c_str()) == 0)
    return Failed("cannot lock the paper list " + PaperFileForDisplay());
  // Releases the lock on each return below, after the edit has finished. It is declared after
  // driver and path, so it is destroyed before them and its reference to path still holds.
  struct Unlock {
    const std::string& path;
    ~Unlock() { TarvoUnlockPaperFile(path.c_str()); }
  } unlock{path};
  if (action == "add") return Add(*driver.session, rest);
  if (action == "reset") return Reset(*driver.session);
  // The action was checked above, so only delete is left here.
  return Delete(*driver.session, rest);
}

}  // namespace tarvo::program
