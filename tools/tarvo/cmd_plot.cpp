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
#include "tools/hostkit/DriverModule.h"
#include "tools/hostkit/DriverSession.h"
#include "tools/hostkit/ForwardingCalls.h"
#include "tools/hostkit/InputFormats.h"
#include "tools/hostkit/PlotSession.h"
#include "tools/hostkit/SettingsBlock.h"
#include "tools/hostkit/SettingsStore.h"
#include "tools/hostkit/StdoutSilencer.h"
#include "tools/hostkit/TerminalUi.h"
#include "tools/tarvo/Command.h"

namespace tarvo::program {
namespace {

namespace fs = std::filesystem;
using namespace tarvo::hostkit;

// "plot script (.plot, .txt), ...": every input kind that is linked in.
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
               "                  [--precision 0.1|0.01|0.001] [--fit] [--jobs N] [--verbose]\n"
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
               "  --fit              scale an EMF picture into the printable area (default:\n"
               "                     true size, its top left at the printable area's)\n"
               "  -j, --jobs N       convert N inputs at a time, each in a process of its own\n"
               "  --verbose          show the driver's progress lines and the page\n"
               "  -h, --help         this text\n"
               "\n"
               "Several inputs are converted one process each; a failed input does not\n"
               "stop the others, and the exit status is 1 when any failed.\n"
               "Paper, orientation and precision are the driver's settings: they are kept in\n"
               "the host folder (%s) and hold for later runs until changed.\n"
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

// The paper code for --paper: a code or, ignoring case, a name of the list.
std::optional<int32_t> ResolvePaper(const std::string& wanted, const std::vector<PaperSize>& papers,
                                    std::string& error) {
  bool digits = !wanted.empty();
  for (char c : wanted) digits = digits && std::isdigit(static_cast<unsigned char>(c));
  auto lower = [](std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
  };
  for (const PaperSize& paper : papers) {
    if (digits ? std::to_string(paper.code) == wanted : lower(paper.name) == lower(wanted))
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
    if (namesFolder) {
      folder = fs::path(out);
      dialogFolder = out;
    } else {
      file = fs::path(out);
      dialogFolder = file->parent_path().string();
    }
  }
  auto canonical = [&](const fs::path& path) {
    std::string key = fs::weakly_canonical(path, failed).string();
    return failed ? path.lexically_normal().string() : key;
  };
  std::map<std::string, std::string> taken;  // output -> input
  for (const std::string& input : options.inputs) taken[canonical(input)] = "";
  for (const std::string& input : options.inputs) {
    const InputFormat* format = FindInputFormat(input);
    if (format == nullptr)
      return input + ": unknown kind of input (known: " + KnownExtensions() + ")";
    fs::path name = fs::path(input).filename().replace_extension(".jww");
    fs::path output = file ? *file : folder ? *folder / name : fs::path(input).parent_path() / name;
    std::string key = canonical(output);
    if (auto previous = taken.find(key); previous != taken.end())
      return previous->second.empty() ? "the drawing " + output.string() + " would replace an input"
                                      : "inputs " + previous->second + " and " + input +
                                            " would both write " + output.string();
    taken[key] = input;
    jobs.push_back({input, output.string(), format});
  }
  if (folder && !fs::exists(*folder, failed)) {
    fs::create_directories(*folder, failed);
    if (failed) return "cannot create the folder " + folder->string() + ": " + failed.message();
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

void RemoveOutputs(const PlotSession& plot) {
  for (const DocumentRecord& document : plot.documents()) {
    std::error_code failed;
    if (document.started && !document.path.empty()) fs::remove(document.path, failed);
  }
}

// Plays one input; false when it failed (the message is printed).
bool PlayInput(const Job& job, DriverSession& session, const SettingsBytes& base,
               const std::vector<PaperSize>& papers, bool verbose, bool fit) {
  PlayEnvironment environment{job.input, job.output, papers, fit};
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
    if (verbose) {
      PageInfo page = plot.QueryPage();
      std::fprintf(stderr,
                   "%s: page %d x %d device units at %d dpi, printable %d x %d from (%d, %d)\n",
                   job.input.c_str(), page.physicalWidth, page.physicalHeight, page.resolution,
                   page.printableWidth, page.printableHeight, page.offsetX, page.offsetY);
    }
    OutputFolderCalls calls(plot, fs::path(job.output).parent_path());
    {
      StdoutSilencer silencer(!verbose);
      played = reader->Play(calls, environment, error);
      if (played && plot.documentPending()) {
        std::fprintf(stderr, "%s: the input ends inside a document; it is ended here\n",
                     job.input.c_str());
        plot.EndDocument();
      }
      if (!played && plot.documentPending()) plot.EndDocument();  // lets the driver let go
    }
    if (!played) {
      const std::vector<DocumentRecord>& documents = plot.documents();
      if (!documents.empty() && !documents.back().started)
        error += documents.back().path.empty() ? ": no file was chosen"
                                               : ": cannot create " + documents.back().path;
      std::fprintf(stderr, "%s\n", error.c_str());
      RemoveOutputs(plot);
      return false;
    }
    for (const DocumentRecord& document : plot.documents()) {
      std::error_code failed;
      if (document.started && document.ended && fs::exists(document.path, failed))
        written.push_back(document.path);
    }
    if (written.size() < plot.documents().size()) {
      std::fprintf(stderr, "%s: the driver did not write every document\n", job.input.c_str());
      return false;
    }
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

// Loads the kept settings into the driver, applies the options as the
// settings dialog's OK would and keeps the result; the block every input
// starts from, or empty on failure (the message is printed).
SettingsBytes PrepareSettings(DriverSession& session, const Options& options,
                              const std::vector<PaperSize>& papers, int& status) {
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
  if (!session.LoadSettings(stored)) {
    std::fprintf(stderr, "tarvo plot: the driver refused the settings of %s\n", path.c_str());
    status = kExitFailed;
    return {};
  }
  SettingsChange change;
  change.orientation = options.orientation;
  change.resolution = options.resolution;
  if (options.paper) {
    std::string error;
    change.paper = ResolvePaper(*options.paper, papers, error);
    if (!change.paper) {
      status = Usage(error);
      return {};
    }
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
  SettingsBytes current = session.ReadSettings();
  if (changed || firstUse || !problem.empty()) {
    std::string error;
    if (current.empty() || !StoreSettings(path, current, error))
      std::fprintf(stderr, "tarvo plot: %s\n",
                   error.empty() ? "the driver did not hand out its settings" : error.c_str());
  }
  return current;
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
  int status = kExitOk;
  SettingsBytes base = PrepareSettings(*session, options, papers, status);
  if (base.empty()) return status;

  if (jobs.size() == 1) {
    TerminalUi ui(dialogFolder, TerminalUi::TerminalAttached());
    ScopedUiSink installed(ui);
    if (!PlayInput(jobs[0], *session, base, papers, options.verbose, options.fit))
      status = kExitFailed;
    return status;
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
    return PlayInput(jobs[i], *session, base, papers, options.verbose, options.fit);
  });
  for (size_t i = 0; i < jobs.size(); ++i) {
    // A worker that died may leave the file that its start-document created.
    std::error_code failed;
    if (outcomes[i] == batch::Outcome::kDied) fs::remove(jobs[i].output, failed);
  }
  std::string summary = batch::FailureSummary(inputs, outcomes);
  if (!summary.empty()) {
    std::fprintf(stderr, "tarvo plot: %s\n", summary.c_str());
    status = kExitFailed;
  }
  return status;
}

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

const CommandRegistration kPlot({"plot", "play plot scripts and EMF pictures into JWW drawings",
                                 RunPlot});

}  // namespace
}  // namespace tarvo::program
