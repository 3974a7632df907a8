#pragma once
// Runs a test body in a forked child, for faults that must not reach the
// test process (a file-size limit, a mount namespace). The body returns ""
// on success, "SKIP: reason" when the machine cannot set the fault up, or a
// description of what went wrong; the parent gets that text back.
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace tarvo::hardening {

inline std::string RunInChild(const std::function<std::string()>& body) {
  int ends[2];
  if (pipe(ends) != 0) return "pipe failed";
  pid_t child = fork();
  if (child < 0) return "fork failed";
  if (child == 0) {
    close(ends[0]);
    std::string result;
    try {
      result = body();
    } catch (...) {
      result = "the body threw";
    }
    (void)!write(ends[1], result.data(), result.size());
    close(ends[1]);
    _exit(0);
  }
  close(ends[1]);
  std::string result;
  char buffer[512];
  ssize_t n;
  while ((n = read(ends[0], buffer, sizeof buffer)) > 0)
    result.append(buffer, static_cast<size_t>(n));
  close(ends[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return "the child died (status " + std::to_string(status) + ")" +
           (result.empty() ? "" : ": " + result);
  }
  return result;
}

}  // namespace tarvo::hardening
