// tarvo plot: plays inputs through the driver module exactly as a CAD host
// does and leaves one drawing per input.
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "tools/batch/ProcessBatch.h"
#include "tools/hostkit/DriverErrors.h"
#include "tools/hostkit/DriverModule.h"
#include "tools/hostkit/DriverSession.h"
#include "tools/hostkit/ForwardingCalls.h"
#include "tools/hostkit/InputFile.h"
#include "tools/hostkit/InputFormats.h"
#include "tools/hostkit/PlotSession.h"
#include "tools/hostkit/SettingsBlock.h"
#include "tools/hostkit/SettingsStore.h"
#include "tools/hostkit/StdoutSilencer.h"
#include "tools/hostkit/TerminalUi.h"
#include "tools/tarvo/Command.h"
#include "tools/tarvo/InputFormatTable.h"

namespace tarvo::program {
namespace {

namespace fs = std::filesystem;
using namespace tarvo::hostkit;

// "plot script (.plot, .txt), ...": every input kind of this build.
std::string FormatList() {
  std::string list;
  for (const InputFormat& format : InputFormats()) {
    list += (list.empty() ? "" : ", ") + std::string(format.name) + " (";
    for (size_t i = 0; i < format.extensions.size(); ++i)
      list += (i > 0 ? ", " : "") + format.extensions[i];
    list += ")";
  }
  return list;
}

void PrintHelp(std::FILE* out) {
  std::fprintf(out,
               "usage: tarvo plot INPUT... [-o OUT] [--paper CODE|NAME] [--landscape|--portrait]\n"
               "                  [--precision 0.1|0.01|0.001] [--fit] [--pages LIST] [--jobs N]\n"
               "                  [--verbose]\n"
               "\n"
               "Plays each input through the driver module as a CAD host does and writes\n"
               "one JWW drawing per input: beside the input (INPUT without its extension,\n"
               "plus .jww), into the folder -o DIR/, or, for one input, into -o FILE.jww.\n"
               "Inputs: %s; see the README.\n"
               "\n"
               "  -o, --output OUT   the drawing, or a folder for the drawings (ending in /)\n"
               "  --paper CODE|NAME  the paper by its code or its name in the paper list\n"
               "  --landscape        place the paper landscape\n"
               "  --portrait         place the paper upright\n"
               "  --precision P      device unit of 0.1, 0.01 or 0.001 millimetre\n"
               "  --fit              scale an EMF, PDF or SVG picture into the printable area\n"
               "                     (default: true size, its top left at the printable\n"
               "                     area's)\n"
               "  --pages LIST       pages of a PDF to plot, e.g. 2,4-6 (default: all; a\n"
               "                     document of several pages gives NAME-PAGE.jww each)\n"
               "  -j, --jobs N       convert N inputs at a time, each in a process of its own\n"
               "  --verbose          show the driver's progress lines and the page\n"
               "  -h, --help         this text\n"
               "\n"
               "Several inputs are converted one process each; a failed input does not\n"
               "stop the others, and the exit status is 1 when any failed.\n"
               "Paper, orientation and precision are the driver's settings, kept in the host\n"
               "folder (%s). Given here, they hold over the\n"
               "inputs' own settings lines for this run, and they are kept for later runs\n"
               "once every input was plotted (a failed run keeps nothing).\n"
               "With -o DIR/, inputs of the same name from different folders go below DIR\n"
               "in their folders relative to the folder common to all inputs.\n"
               "The driver module is %s ($%s overrides it).\n",
               FormatList().c_str(), DefaultSettingsPath().c_str(), DefaultDriverPath().c_str(),
               kDriverPathVariable);
}

int Usage(const std::string& message) {
  std::fprintf(stderr, "tarvo plot: %s\n(see 'tarvo plot --help')\n", message.c_str());
  return kExitUsage;
}

struct Options {
  std::vector<std::string> inputs;
  std::optional<std::string> output;
  std::optional<std::string> paper;
  std::optional<int32_t> orientation;
  std::optional<int32_t> resolution;
  bool verbose = false;
  bool fit = false;
  std::string pages;
  int jobs = 1;
};

// Fills options; an error message for bad usage.
std::optional<std::string> ParseOptions(const std::vector<std::string>& args, Options& options) {
  bool optionsEnded = false;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    std::optional<std::string> inlineValue;
    if (!optionsEnded && arg.rfind("--", 0) == 0 && arg.find('=') != std::string::npos) {
      inlineValue = arg.substr(arg.find('=') + 1);
      arg = arg.substr(0, arg.find('='));
    }
    auto value = [&](std::string& out) -> bool {
      if (inlineValue) {
        out = *inlineValue;
        return true;
      }
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
      options.inputs.push_back(args[i]);
    } else if (arg == "--") {
      optionsEnded = true;
    } else if (arg == "-o" || arg == "--output") {
      std::string out;
      if (!value(out) || out.empty()) return arg + " needs a file or folder";
      if (options.output) return "-o is given twice";
      options.output = out;
    } else if (arg == "--paper") {
      std::string paper;
      if (!value(paper) || paper.empty()) return "--paper needs a paper code or name";
      options.paper = paper;
    } else if (arg == "--landscape" || arg == "--portrait") {
      if (inlineValue) return arg + " takes no value";
      int32_t orientation = arg == "--landscape" ? kLandscape : kPortrait;
      if (options.orientation && *options.orientation != orientation)
        return "--landscape and --portrait exclude each other";
      options.orientation = orientation;
    } else if (arg == "--precision") {
      std::string precision;
      if (!value(precision)) return "--precision needs 0.1, 0.01 or 0.001";
      options.resolution.reset();
      for (const Precision& known : kPrecisions)
        if (precision == known.text) options.resolution = known.resolution;
      if (!options.resolution) return "unknown precision '" + precision + "' (0.1, 0.01 or 0.001)";
    } else if (arg == "-j" || arg == "--jobs") {
      std::string count;
      if (!value(count)) return arg + " needs a number of processes";
      char* end = nullptr;
      long n = std::strtol(count.c_str(), &end, 10);
      if (count.empty() || *end != '\0' || n < 1 || n > 256)
        return "--jobs needs a number from 1 to 256, not '" + count + "'";
      options.jobs = static_cast<int>(n);
    } else if (arg == "--pages") {
      std::string pages;
      if (!value(pages) || pages.empty()) return "--pages needs a list of pages such as 2,4-6";
      options.pages = pages;
    } else if (arg == "--fit") {
      if (inlineValue) return arg + " takes no value";
      options.fit = true;
    } else if (arg == "--verbose" || arg == "-v") {
      if (inlineValue) return arg + " takes no value";
      options.verbose = true;
    } else {
      return "unknown option '" + args[i] + "'";
    }
  }
  if (options.inputs.empty()) return "no input given";
  return std::nullopt;
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The paper code for --paper: a code or, ignoring case, a name of the list.
std::optional<int32_t> ResolvePaper(const std::string& wanted, const std::vector<PaperSize>& papers,
                                    std::string& error) {
  bool digits = !wanted.empty();
  for (char c : wanted) digits = digits && std::isdigit(static_cast<unsigned char>(c));
  for (const PaperSize& paper : papers) {
    if (digits ? std::to_string(paper.code) == wanted : Lower(paper.name) == Lower(wanted))
      return paper.code;
  }
  std::string known;
  for (const PaperSize& paper : papers)
    known += (known.empty() ? "" : ", ") + std::string(paper.name) + " (" +
             std::to_string(paper.code) + ")";
  error = "the paper list has no paper '" + wanted + "'" +
          (known.empty() ? std::string(" (the list is empty)") : "; it has " + known);
  return std::nullopt;
}

struct Job {
  std::string input;
  std::string output;
  const InputFormat* format;
};

// The folder that holds every input's folder, as absolute paths; empty when
// they share none (inputs on different drives).
fs::path CommonFolder(const std::vector<fs::path>& folders) {
  if (folders.empty()) return {};
  fs::path common = folders[0];
  for (const fs::path& folder : folders) {
    fs::path shared;
    auto a = common.begin(), b = folder.begin();
    for (; a != common.end() && b != folder.end() && *a == *b; ++a, ++b) shared /= *a;
    common = shared;
  }
  return common;
}

// Where each drawing goes in the folder -o DIR/: by the input's name, or,
// when two inputs of different folders share a name, below the input's own
// folder relative to the folder common to all inputs, so that none is lost.
std::optional<std::string> FolderOutputs(const std::vector<std::string>& inputs,
                                         const fs::path& folder, std::vector<fs::path>& outputs) {
  std::map<std::string, int> names;
  bool clash = false;
  for (const std::string& input : inputs)
    clash = ++names[fs::path(input).filename().replace_extension(".jww").string()] > 1 || clash;
  std::vector<fs::path> folders;
  for (const std::string& input : inputs) {
    std::error_code failed;
    fs::path absolute = fs::absolute(input, failed);
    if (failed) return "cannot tell where " + input + " is: " + failed.message();
    folders.push_back(absolute.lexically_normal().parent_path());
  }
  const fs::path common = clash ? CommonFolder(folders) : fs::path();
  for (size_t k = 0; k < inputs.size(); ++k) {
    fs::path name = fs::path(inputs[k]).filename().replace_extension(".jww");
    fs::path below;
    if (clash && !common.empty()) {
      below = folders[k].lexically_relative(common);
      if (below == ".") below.clear();
    }
    outputs.push_back(below.empty() ? folder / name : folder / below / name);
  }
  return std::nullopt;
}

// "plan-12" gives "plan": the stem of a document whose pages are drawn one
// drawing each. Empty when the name does not end in -DIGITS.
std::string PagedStem(const std::string& stem) {
  const size_t dash = stem.find_last_of('-');
  if (dash == std::string::npos || dash == 0 || dash + 1 == stem.size()) return {};
  for (size_t i = dash + 1; i < stem.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(stem[i]))) return {};
  return stem.substr(0, dash);
}

// Decides every output before anything is plotted; an error for bad usage.
std::optional<std::string> PlanOutputs(const Options& options, std::vector<Job>& jobs,
                                       std::string& dialogFolder) {
  std::optional<fs::path> folder;
  std::optional<fs::path> file;
  std::error_code failed;
  if (options.output) {
    const std::string& out = *options.output;
    bool namesFolder = out.back() == '/' || fs::is_directory(out, failed);
    if (!namesFolder && options.inputs.size() > 1)
      return "with several inputs, -o names a folder (end it with /)";
    if (!namesFolder && Lower(fs::path(out).extension().string()) != ".jww")
      return "-o " + out + ": the drawing is a JWW file, so its name ends in .jww; " +
             "for a picture of a drawing use 'tarvo view DRAWING.jww -o " + out + "'";
    if (namesFolder) {
      folder = fs::path(out);
      dialogFolder = out;
    } else {
      file = fs::path(out);
      dialogFolder = file->parent_path().string();
    }
  }
  for (const std::string& input : options.inputs) {
    if (fs::is_directory(input, failed)) {
      std::string known = KnownExtensions(InputFormats());
      known = known.substr(0, known.find_first_of(", "));
      return input + " is a folder, not a file to plot; name the files in it (for example " +
             (fs::path(input) / ("*" + known)).string() + ")";
    }
    if (FindInputFormat(InputFormats(), input) == nullptr)
      return input + ": unknown kind of input (known: " + KnownExtensions(InputFormats()) + ")";
  }
  std::vector<fs::path> outputs;
  if (folder) {
    if (auto error = FolderOutputs(options.inputs, *folder, outputs)) return error;
  } else {
    for (const std::string& input : options.inputs)
      outputs.push_back(file ? *file
                             : fs::path(input).parent_path() /
                                   fs::path(input).filename().replace_extension(".jww"));
  }
  auto canonical = [&](const fs::path& path) {
    std::string key = fs::weakly_canonical(path, failed).string();
    return failed ? path.lexically_normal().string() : key;
  };
  std::map<std::string, std::string> taken;  // output -> input
  for (const std::string& input : options.inputs) taken[canonical(input)] = "";
  for (size_t k = 0; k < options.inputs.size(); ++k) {
    const std::string& input = options.inputs[k];
    const fs::path& output = outputs[k];
    std::string key = canonical(output);
    if (auto previous = taken.find(key); previous != taken.end())
      return previous->second.empty() ? "the drawing " + output.string() + " would replace an input"
                                      : "inputs " + previous->second + " and " + input +
                                            " would both write " + output.string();
    taken[key] = input;
    jobs.push_back({input, output.string(), FindInputFormat(InputFormats(), input)});
  }
  // A document of several pages names its drawings STEM-N.jww, and how many
  // pages it has is known only once it is read: another input's drawing of
  // such a name could be overwritten by one of them.
  std::map<std::string, std::string> paged;  // folder/STEM -> input
  for (const Job& job : jobs) {
    if (!job.format->drawingPerPage) continue;
    const fs::path output(job.output);
    paged[canonical(output.parent_path() / output.stem())] = job.input;
  }
  for (const Job& job : jobs) {
    const fs::path output(job.output);
    const std::string stem = PagedStem(output.stem().string());
    if (stem.empty()) continue;
    auto owner = paged.find(canonical(output.parent_path() / stem));
    if (owner != paged.end() && owner->second != job.input)
      return "inputs " + owner->second + " and " + job.input + " may both write " +
             output.string() + " (the pages of " + owner->second + " are drawn as " + stem +
             "-N.jww)";
  }
  if (folder) {
    // The folder itself, and below it the mirrored folders of the inputs.
    for (const Job& job : jobs) {
      fs::path parent = fs::path(job.output).parent_path();
      if (fs::exists(parent, failed)) continue;
      fs::create_directories(parent, failed);
      if (failed) return "cannot create the folder " + parent.string() + ": " + failed.message();
    }
  }
  return std::nullopt;
}

// A script's own output name chooses the file's name only: the folder is the
// one the user gave (or the input's), so that an input cannot write elsewhere.
class OutputFolderCalls final : public ForwardingCalls {
 public:
  OutputFolderCalls(PlotCalls& next, fs::path folder)
      : ForwardingCalls(next), folder_(std::move(folder)) {}

  int32_t StartDocument(const std::string& documentName, const std::string& outputName) override {
    std::string name = outputName;
    bool port = name.size() == 5 && std::toupper(static_cast<unsigned char>(name[0])) == 'F' &&
                std::toupper(static_cast<unsigned char>(name[1])) == 'I' &&
                std::toupper(static_cast<unsigned char>(name[2])) == 'L' &&
                std::toupper(static_cast<unsigned char>(name[3])) == 'E' && name[4] == ':';
    if (!name.empty() && !port) {
      size_t cut = name.find_last_of("/\\");
      if (cut != std::string::npos) name = name.substr(cut + 1);
      name = name.empty() || name == "." || name == ".." ? "" : (folder_ / name).string();
    }
    return next().StartDocument(documentName, name);
  }

 private:
  fs::path folder_;
};

// Options given on the command line hold over an input's own settings calls
// for the run: the fields they set are taken out of every change the input
// asks for.
class CommandLineSettings final : public ForwardingCalls {
 public:
  CommandLineSettings(PlotCalls& next, const SettingsChange& options)
      : ForwardingCalls(next), options_(options) {}

  int32_t ApplySettings(const SettingsChange& change, std::string& error) override {
    SettingsChange rest = change;
    if (options_.paper) rest.paper.reset();
    if (options_.orientation) rest.orientation.reset();
    if (options_.resolution) rest.resolution.reset();
    if (!rest.paper && !rest.orientation && !rest.resolution) return 1;
    return next().ApplySettings(rest, error);
  }

 private:
  SettingsChange options_;
};

// --verbose: the page each document is plotted on, once the input's own
// settings calls have had their say.
class PageReport final : public ForwardingCalls {
 public:
  PageReport(PlotCalls& next, PlotSession& plot, const std::string& input)
      : ForwardingCalls(next), plot_(plot), input_(input) {}

  int32_t StartDocument(const std::string& documentName, const std::string& outputName) override {
    PageInfo page = plot_.QueryPage();
    std::fprintf(stderr,
                 "%s: page %d x %d device units at %d dpi, printable %d x %d from (%d, %d)\n",
                 input_.c_str(), page.physicalWidth, page.physicalHeight, page.resolution,
                 page.printableWidth, page.printableHeight, page.offsetX, page.offsetY);
    return next().StartDocument(documentName, outputName);
  }

 private:
  PlotSession& plot_;
  const std::string& input_;
};

// Nothing of a failed input is left behind: drawings it wrote where there was
// none are removed. A drawing it replaced stays (the old one is gone), and a
// document that failed left the old file untouched.
void RemoveOutputs(const PlotSession& plot) {
  for (const DocumentRecord& document : plot.documents()) {
    std::error_code failed;
    if (document.written && !document.existed && !document.path.empty())
      fs::remove(document.path, failed);
  }
}

// Plays one input; false when it failed (the message is printed).
bool PlayInput(const Job& job, DriverSession& session, const SettingsBytes& base,
               const SettingsChange& options, const std::vector<PaperSize>& papers, bool verbose,
               bool fit, const std::string& pages) {
  PlayEnvironment environment{job.input, job.output, papers, fit, pages, verbose};
  std::unique_ptr<InputReader> reader = job.format->create();
  std::string error;
  if (!reader->Load(job.input, environment, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return false;
  }
  // Every input starts from the same settings; a script's own settings
  // calls hold for that script only.
  session.LoadSettings(base);
  bool played;
  std::vector<std::string> written;
  {
    PlotSession plot(session, job.output);
    PageReport report(plot, plot, job.input);
    OutputFolderCalls folder(verbose ? static_cast<PlotCalls&>(report) : plot,
                             fs::path(job.output).parent_path());
    CommandLineSettings calls(folder, options);
    {
      StdoutSilencer silencer(!verbose);
      try {
        played = reader->Play(calls, environment, error);
      } catch (const std::bad_alloc&) {
        error = job.input + ": out of memory while plotting";
        played = false;
      }
      if (played && plot.documentPending()) {
        std::fprintf(stderr, "%s: the input ends inside a document; it is ended here\n",
                     job.input.c_str());
        plot.EndDocument();
      }
      // A document open when playing failed is not ended: ending it would
      // write half a drawing over the old one. The session abandons it.
    }
    const std::vector<DocumentRecord>& documents = plot.documents();
    // A drawing that could not be written is named with the system's reason,
    // whichever input kind noticed it.
    // (A document whose drawing call failed is named by the player: the
    // script's line, the metafile's record.)
    const DocumentRecord* unwritten = nullptr;
    for (const DocumentRecord& document : documents)
      if (document.started && !document.written && unwritten == nullptr) unwritten = &document;
    if (played && unwritten != nullptr && !unwritten->ended) {
      error = job.input + ": the drawing " + unwritten->path +
              " was not written: the next start-document came before its end";
      played = false;
    } else if (unwritten != nullptr && !unwritten->callFailed) {
      error = job.input + ": could not write the drawing " + unwritten->path +
              ReasonSuffix(unwritten->error);
      played = false;
    } else if (!played && !documents.empty() && !documents.back().started) {
      const DocumentRecord& refused = documents.back();
      if (refused.path.empty()) {
        error += ": no file was chosen";
      } else {
        // The driver's reason; a driver that gives none is asked after.
        std::string reason = DescribeDriverError(refused.error);
        if (reason.empty()) reason = CreateFailureReason(refused.path);
        error += ": cannot create " + refused.path + (reason.empty() ? "" : ": " + reason);
      }
    }
    if (!played) {
      std::fprintf(stderr, "%s\n", error.c_str());
      RemoveOutputs(plot);
      return false;
    }
    for (const DocumentRecord& document : documents)
      if (document.written) written.push_back(document.path);
  }
  if (written.empty()) {
    std::fprintf(stderr, "%s: nothing was plotted: the input starts no document\n",
                 job.input.c_str());
    return false;
  }
  for (const std::string& path : written) std::printf("wrote %s\n", path.c_str());
  std::fflush(stdout);
  return true;
}

// Loads the kept settings into the driver and applies the options as the
// settings dialog's OK would: the block every input starts from, or empty on
// failure (the message is printed). `store` tells whether the block is to be
// kept once the run has succeeded.
SettingsBytes PrepareSettings(DriverSession& session, const SettingsChange& change,
                              const std::vector<PaperSize>& papers, bool& store, int& status) {
  SettingsBytes defaults = session.DefaultSettings();
  if (defaults.empty()) {
    std::fprintf(stderr, "tarvo plot: the driver has no default settings\n");
    status = kExitFailed;
    return {};
  }
  std::string path = DefaultSettingsPath();
  std::error_code failed;
  bool firstUse = !fs::exists(path, failed);
  std::string problem;
  SettingsBytes stored = LoadStoredSettings(path, defaults, problem);
  if (!problem.empty()) std::fprintf(stderr, "tarvo plot: %s\n", problem.c_str());
  if (stored.empty()) {  // unreadable: the kept settings are not given up silently
    status = kExitFailed;
    return {};
  }
  if (!session.LoadSettings(stored)) {
    std::fprintf(stderr, "tarvo plot: the driver refused the settings of %s\n", path.c_str());
    status = kExitFailed;
    return {};
  }
  bool changed = change.paper || change.orientation || change.resolution;
  if (changed) {
    SettingsBytes block = session.ReadSettings();
    std::string error;
    if (block.empty() || !ApplyChange(block, change, papers, error) ||
        !session.LoadSettings(block)) {
      std::fprintf(stderr, "tarvo plot: cannot change the settings: %s\n",
                   error.empty() ? "the driver refused them" : error.c_str());
      status = kExitFailed;
      return {};
    }
  }
  store = changed || firstUse || !problem.empty();
  SettingsBytes current = session.ReadSettings();
  if (std::string warning = UnknownPaperWarning(current, papers); !warning.empty())
    std::fprintf(stderr, "tarvo plot: %s\n", warning.c_str());
  return current;
}

// Keeps the settings of a run that succeeded for later runs.
void KeepSettings(const SettingsBytes& block) {
  std::string error;
  if (!StoreSettings(DefaultSettingsPath(), block, error))
    std::fprintf(stderr, "tarvo plot: %s\n", error.c_str());
}

int Plot(const std::vector<std::string>& args) {
  if (WantsHelp(args)) {
    PrintHelp(stdout);
    return kExitOk;
  }
  Options options;
  if (auto error = ParseOptions(args, options)) return Usage(*error);
  std::vector<Job> jobs;
  std::string dialogFolder;
  if (auto error = PlanOutputs(options, jobs, dialogFolder)) return Usage(*error);

  std::string error;
  LoadedDriver driver;
  if (!LoadDefaultDriver(driver, error)) {
    std::fprintf(stderr, "tarvo plot: %s\n", error.c_str());
    return kExitFailed;
  }
  DriverSession* session = driver.session.get();
  if (options.verbose)
    std::fprintf(stderr, "driver %s (%s), settings %s\n", session->DeviceName().c_str(),
                 driver.module->path().c_str(), DefaultSettingsPath().c_str());

  std::vector<PaperSize> papers = session->Papers();
  SettingsChange change;
  change.orientation = options.orientation;
  change.resolution = options.resolution;
  if (options.paper) {
    std::string unknown;
    change.paper = ResolvePaper(*options.paper, papers, unknown);
    if (!change.paper) return Usage(unknown);
  }
  int status = kExitOk;
  bool store = false;
  SettingsBytes base = PrepareSettings(*session, change, papers, store, status);
  if (base.empty()) return status;

  if (jobs.size() == 1) {
    TerminalUi ui(dialogFolder, TerminalUi::TerminalAttached());
    ScopedUiSink installed(ui);
    if (!PlayInput(jobs[0], *session, base, change, papers, options.verbose, options.fit,
                   options.pages))
      return kExitFailed;
    if (store) KeepSettings(base);
    return kExitOk;
  }
  // Several inputs: one process each (the driver's writer keeps process-wide
  // state, and a crash then ends only its input); workers side by side never
  // ask on the terminal.
  TerminalUi ui(dialogFolder, options.jobs == 1 && TerminalUi::TerminalAttached());
  ScopedUiSink installed(ui);
  std::vector<std::string> inputs;
  for (const Job& job : jobs) inputs.push_back(job.input);
  batch::BatchOptions batchOptions;
  batchOptions.jobs = options.jobs;
  batchOptions.progress = isatty(STDERR_FILENO) ? stderr : nullptr;
  std::vector<batch::Outcome> outcomes = batch::RunBatch(inputs, batchOptions, [&](size_t i) {
    return PlayInput(jobs[i], *session, base, change, papers, options.verbose, options.fit,
                     options.pages);
  });
  // A worker that died left its drawing old or new (the driver renames a
  // complete drawing into place), never a half one: nothing to remove here.
  std::string summary = batch::FailureSummary(inputs, outcomes);
  if (!summary.empty()) {
    std::fprintf(stderr, "tarvo plot: %s\n", summary.c_str());
    return kExitFailed;
  }
  if (store) KeepSettings(base);
  return kExitOk;
}

}  // namespace

int RunPlot(const std::vector<std::string>& args) {
  try {
    return Plot(args);
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "tarvo plot: out of memory\n");
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "tarvo plot: %s\n", failure.what());
  }
  return kExitFailed;
}

}  // namespace tarvo::program
