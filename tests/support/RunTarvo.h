#pragma once
// Runs the built tarvo program in a folder of its own and collects what it
// printed.
#include <map>
#include <string>
#include <vector>

namespace tarvo::testing {

struct RunResult {
  int status = -1;  // exit status, or -1 when it did not exit normally
  std::string out;  // standard output
  std::string err;  // standard error (on a terminal: everything it showed)
};

struct RunOptions {
  std::string folder;                              // working folder
  std::map<std::string, std::string> environment;  // added to (or replacing) ours
  bool terminal = false;                           // standard input and error on a pseudo terminal
  std::string typed;  // what is typed on the terminal, then end of input
  std::string program;  // another tarvo executable than the build's
};

/// tarvo ARGS... from the build's bin folder ($TARVO_BIN_DIR), or
/// options.program.
RunResult RunTarvo(const std::vector<std::string>& args, const RunOptions& options);

/// Several tarvo runs started at once (no terminal); their results in order.
std::vector<RunResult> RunTarvoTogether(const std::vector<std::vector<std::string>>& runs,
                                        const RunOptions& options);

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& text);

/// The words of arguments written as one line, split at white space (no
/// quoting): Words("plot a.emf -o out/").
std::vector<std::string> Words(const std::string& line);

}  // namespace tarvo::testing
