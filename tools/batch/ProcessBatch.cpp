/*
 * Runs a task over a list of inputs and reports how each one ended. Outside Windows, the parent
 * forks children until the job limit is reached, then waits for one to end, replays its captured
 * output, records its outcome and fills the free place. The map from process id to input index
 * ties the two halves together, since children may end in a different order than they started. The
 * progress line is cleared before other output and redrawn after each finished input. The outcomes
 * stay in input order, which the failure summary relies on to pair them with names.
 */
#include "tools/batch/ProcessBatch.h"

#include <algorithm>
#include <map>

#if !defined(_WIN32)
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace tarvo::batch {
namespace {

#if !defined(_WIN32)
// Both files are null when the child writes straight to the parent's streams.
struct Running {
  size_t index;
  std::FILE* out;  // the child's standard output and error, kept until it ends
  std::FILE* err;
};

// Takes ownership of `from`: closing it also deletes the temporary file. The rewind is needed
// because the child's writes moved the file offset it shares with the parent.
void Copy(std::FILE* from, std::FILE* to) {
  std::rewind(from);
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, from)) > 0) std::fwrite(buffer, 1, n, to);
  std::fflush(to);
  std::fclose(from);
}
#endif

// Returns to column one and erases the line, with no newline, so each call overwrites the last: 2
// done of 5 with 1 failed shows "[2/5] 1 failed, b.emf".
void ShowProgress(std::FILE* progress, size_t done, size_t total, size_t failed,
                  const std::string& last) {
  if (progress == nullptr) return;
  std::fprintf(progress, "\r\033[K[%zu/%zu] %s%s", done, total,
               failed ? (std::to_string(failed) + " failed, ").c_str() : "", last.c_str());
  std::fflush(progress);
}

void ClearProgress(std::FILE* progress) {
  if (progress == nullptr) return;
  std::fprintf(progress, "\r\033[K");
  std::fflush(progress);
}

}  // namespace

#if defined(_WIN32)
// No fork here: the inputs run one after another in this process (the writer
// starts its process-wide state afresh with every file, so one at a time is
// sound); a crash ends the whole batch.
std::vector<Outcome> RunBatch(const std::vector<std::string>& inputs, const BatchOptions& options,
                              const std::function<bool(size_t)>& task) {
  std::vector<Outcome> outcomes(inputs.size(), Outcome::kFailed);
  size_t failed = 0;
  ShowProgress(options.progress, 0, inputs.size(), 0, "");
  for (size_t i = 0; i < inputs.size(); ++i) {
    ClearProgress(options.progress);
    bool success = false;
    try {
      success = task(i);
    } catch (...) {
      std::fprintf(stderr, "%s: failed unexpectedly\n", inputs[i].c_str());
    }
    std::fflush(stdout);
    outcomes[i] = success ? Outcome::kDone : Outcome::kFailed;
    if (!success) ++failed;
    ShowProgress(options.progress, i + 1, inputs.size(), failed, inputs[i]);
  }
  ClearProgress(options.progress);
  return outcomes;
}
#else
std::vector<Outcome> RunBatch(const std::vector<std::string>& inputs, const BatchOptions& options,
                              const std::function<bool(size_t)>& task) {
  // An input whose process cannot start keeps this initial kDied.
  std::vector<Outcome> outcomes(inputs.size(), Outcome::kDied);
  std::map<pid_t, Running> running;
  size_t next = 0, done = 0, failed = 0;
  // With a limit of 0 the inner loop would start nothing and the outer one would never end.
  size_t jobs = static_cast<size_t>(std::max(1, options.jobs));
  // A child inherits unwritten buffers, so text left here would be printed again by each child's
  // own flush.
  std::fflush(stdout);
  std::fflush(stderr);
  ShowProgress(options.progress, 0, inputs.size(), 0, "");
  while (done < inputs.size()) {
    while (next < inputs.size() && running.size() < jobs) {
      // One worker at a time writes to the streams (and may ask on the
      // terminal) itself; several keep their output until they end, so that
      // it does not interleave.
      bool captured = jobs > 1;
      std::FILE* out = captured ? std::tmpfile() : nullptr;
      std::FILE* err = captured ? std::tmpfile() : nullptr;
      if (!captured) ClearProgress(options.progress);
      // A missing temporary file takes the same path as a failed fork.
      pid_t pid = (!captured || (out && err)) ? fork() : -1;
      if (pid == 0) {
        if (captured) {
          dup2(fileno(out), STDOUT_FILENO);
          dup2(fileno(err), STDERR_FILENO);
        }
        bool success = false;
        try {
          success = task(next);
        } catch (...) {
          std::fprintf(stderr, "%s: failed unexpectedly\n", inputs[next].c_str());
        }
        std::fflush(stdout);
        std::fflush(stderr);
        // _exit skips the exit handlers and stream flushing inherited from the parent, hence the
        // explicit flushes before it.
        _exit(success ? 0 : 1);
      }
      if (pid < 0) {
        if (out) std::fclose(out);
        if (err) std::fclose(err);
        ClearProgress(options.progress);
        std::fprintf(stderr, "%s: cannot start a process for it\n", inputs[next].c_str());
        // Counted as done too, or the outer loop would wait for it forever.
        ++failed, ++done, ++next;
        continue;
      }
      running[pid] = {next++, out, err};
    }
    // Reached when every start in this round failed; there is no child to wait for.
    if (running.empty()) continue;
    int status = 0;
    pid_t pid = waitpid(-1, &status, 0);
    auto it = running.find(pid);
    if (it == running.end()) continue;
    Running child = it->second;
    running.erase(it);
    ClearProgress(options.progress);
    if (child.out) Copy(child.out, stdout);
    if (child.err) Copy(child.err, stderr);
    bool success = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (WIFSIGNALED(status))
      std::fprintf(stderr, "%s: the conversion died (signal %d); no drawing written\n",
                   inputs[child.index].c_str(), WTERMSIG(status));
    // Exit code 0 gives kDone, exit code 1 kFailed, and an end by signal 11 kDied.
    outcomes[child.index] = success               ? Outcome::kDone
                            : WIFSIGNALED(status) ? Outcome::kDied
                                                  : Outcome::kFailed;
    ++done;
    if (!success) ++failed;
    ShowProgress(options.progress, done, inputs.size(), failed, inputs[child.index]);
  }
  ClearProgress(options.progress);
  return outcomes;
}
#endif

// Counts kFailed and kDied alike; `outcomes` needs an entry for every input.
std::string FailureSummary(const std::vector<std::string>& inputs,
                           const std::vector<Outcome>& outcomes) {
  std::string names;
  size_t failed = 0;
  for (size_t i = 0; i < inputs.size(); ++i) {
    if (outcomes[i] == Outcome::kDone) continue;
    names += (failed++ ? ", " : "") + inputs[i];
  }
  if (failed == 0) return {};
  return std::to_string(failed) + " of " + std::to_string(inputs.size()) +
         (inputs.size() == 1 ? " input" : " inputs") + " failed: " + names;
}

}  // namespace tarvo::batch
