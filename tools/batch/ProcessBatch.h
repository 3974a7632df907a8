#pragma once
// Runs one task per input, each in a process of its own, at most `jobs` at a
// time. A task that fails, or whose process dies, fails that input only.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace tarvo::batch {

struct BatchOptions {
  int jobs = 1;
  /// Keep a progress line on this stream (a terminal), or nullptr.
  std::FILE* progress = nullptr;
};

enum class Outcome { kDone, kFailed, kDied };

/// task(i) runs in a child process (on Windows, one after another in this
/// process) and returns true on success. With one job at a time it writes to
/// the streams itself; with several, what it prints on standard output and
/// standard error is passed on whole, one input after another, when its
/// process ends. The result holds one outcome per
/// input (kDied: the process ended by a signal or could not start).
std::vector<Outcome> RunBatch(const std::vector<std::string>& inputs, const BatchOptions& options,
                              const std::function<bool(size_t)>& task);

/// "2 of 5 inputs failed: a.emf, b.emf" (empty when none failed).
std::string FailureSummary(const std::vector<std::string>& inputs,
                           const std::vector<Outcome>& outcomes);

}  // namespace tarvo::batch
