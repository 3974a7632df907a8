/*
 * Starts tarvo as a child process, collects its output through pipes or a pseudo terminal, and
 * turns its end into a status. A run creates its descriptors, forks, lets Exec replace the child,
 * closes the parent's write ends, reads to the end and only then waits. That order matters: a
 * write end left open in the parent would keep the reading from ending, and waiting first could
 * hang on a child stopped by a full pipe.
 */
#include "tests/support/RunTarvo.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

extern char** environ;

namespace tarvo::testing {
namespace {

std::string BinDir() {
  const char* bin = std::getenv("TARVO_BIN_DIR");
  return bin != nullptr ? bin : TARVO_BINARY_DIR "/bin";
}

// Runs in the child: never returns.
[[noreturn]] void Exec(const std::vector<std::string>& args, const RunOptions& options) {
  // Status 126 means the folder could not be entered, 127 below that the program could not be
  // started. _exit keeps the child from running the test program's exit handlers or flushing its
  // copied buffers.
  if (!options.folder.empty() && chdir(options.folder.c_str()) != 0) _exit(126);
  for (const auto& [name, value] : options.environment) {
    // An empty value removes the variable, so options cannot pass one that is set but empty.
    if (value.empty())
      unsetenv(name.c_str());
    else
      setenv(name.c_str(), value.c_str(), 1);
  }
  // Looked up after the folder and environment changes: a TARVO_BIN_DIR in the options counts, and
  // a relative program path starts from options.folder.
  std::string program = options.program.empty() ? BinDir() + "/tarvo" : options.program;
  std::vector<char*> argv;
  argv.push_back(program.data());
  // execv wants writable pointers; argv points into these copies and program, so neither may
  // change before the call.
  std::vector<std::string> copies = args;
  for (std::string& arg : copies) argv.push_back(arg.data());
  argv.push_back(nullptr);
  execv(program.c_str(), argv.data());
  _exit(127);
}

std::string Drain(int fd) {
  std::string text;
  char buffer[4096];
  while (true) {
    ssize_t got = read(fd, buffer, sizeof buffer);
    if (got > 0) {
      text.append(buffer, static_cast<size_t>(got));
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    return text;  // end, or EIO once the terminal's other side is closed
  }
}

// Both of a child's output pipes at once, so that neither fills up and
// stops the child while the other is read.
void DrainBoth(int outFd, int errFd, std::string& out, std::string& err) {
  pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
  std::string* texts[2] = {&out, &err};
  int open = 2;
  char buffer[4096];
  while (open > 0) {
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    for (int i = 0; i < 2; ++i) {
      // Any event leads to a read, not just POLLIN: a closed pipe may report only a hang-up, and
      // it takes the read returning 0 to retire it.
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
      if (got > 0) {
        texts[i]->append(buffer, static_cast<size_t>(got));
      } else if (got == 0 || errno != EINTR) {
        fds[i].fd = -1;  // poll skips it from now on
        --open;
      }
    }
  }
}

// An exit with 3 gives 3, while a child killed by a signal gives -1.
int Status(pid_t child) {
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

// A file that cannot be opened reads as an empty string, just like an empty file.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

RunResult RunTarvo(const std::vector<std::string>& args, const RunOptions& options) {
  RunResult run;
  int outPipe[2];
  if (pipe(outPipe) != 0) return run;
  if (options.terminal) {
    int master = -1;
    pid_t child = forkpty(&master, nullptr, nullptr, nullptr);
    if (child == 0) {
      dup2(outPipe[1], STDOUT_FILENO);  // stdout stays off the terminal, as a pipe
      close(outPipe[0]);
      close(outPipe[1]);
      Exec(args, options);
    }
    close(outPipe[1]);
    // The text should end in a newline: after "y\n" the added ^D means end of input, after a bare
    // "y" it only hands over the "y".
    std::string typed = options.typed;
    // The line discipline turns ^D at the start of a line into end of input.
    typed += "\x04";
    if (write(master, typed.data(), typed.size()) < 0) {
    }
    run.err = Drain(master);
    run.out = Drain(outPipe[0]);
    close(master);
    close(outPipe[0]);
    run.status = Status(child);
    return run;
  }
  int errPipe[2];
  if (pipe(errPipe) != 0) return run;
  pid_t child = fork();
  if (child == 0) {
    // A program that reads its input meets end of file at once instead of waiting on the test
    // runner's terminal.
    int null = open("/dev/null", O_RDONLY);
    dup2(null, STDIN_FILENO);
    dup2(outPipe[1], STDOUT_FILENO);
    dup2(errPipe[1], STDERR_FILENO);
    close(outPipe[0]), close(outPipe[1]), close(errPipe[0]), close(errPipe[1]);
    Exec(args, options);
  }
  close(outPipe[1]);
  close(errPipe[1]);
  DrainBoth(outPipe[0], errPipe[0], run.out, run.err);
  close(outPipe[0]);
  close(errPipe[0]);
  run.status = Status(child);
  return run;
}

std::vector<RunResult> RunTarvoTogether(const std::vector<std::vector<std::string>>& runs,
                                        const RunOptions& options) {
  struct Started {
    pid_t child = -1;
    int out = -1, err = -1;
  };
  std::vector<Started> started(runs.size());
  for (size_t i = 0; i < runs.size(); ++i) {
    int outPipe[2], errPipe[2];
    // Close-on-exec drops the child's original pipe ends and the read ends inherited from earlier
    // runs once execv succeeds, so only the dup2 copies remain.
    if (pipe2(outPipe, O_CLOEXEC) != 0) break;
    if (pipe2(errPipe, O_CLOEXEC) != 0) {
      close(outPipe[0]), close(outPipe[1]);
      break;
    }
    pid_t child = fork();
    if (child == 0) {
      int null = open("/dev/null", O_RDONLY);
      dup2(null, STDIN_FILENO);
      dup2(outPipe[1], STDOUT_FILENO);  // dup2 clears close-on-exec of the copy
      dup2(errPipe[1], STDERR_FILENO);
      Exec(runs[i], options);
    }
    close(outPipe[1]);
    close(errPipe[1]);
    started[i] = {child, outPipe[0], errPipe[0]};
  }
  std::vector<RunResult> results(runs.size());
  for (size_t i = 0; i < runs.size(); ++i) {
    // Runs that never started keep child at -1, and their results keep status -1 and empty texts.
    if (started[i].child <= 0) continue;
    // Read one run after another, though all are running; a later one that fills its pipe pauses
    // until its turn.
    DrainBoth(started[i].out, started[i].err, results[i].out, results[i].err);
    close(started[i].out);
    close(started[i].err);
    results[i].status = Status(started[i].child);
  }
  return results;
}

}  // namespace tarvo::testing
