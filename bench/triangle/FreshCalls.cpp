/*
 * Launches a program as a child process and carries one call's figures back through a pipe as a
 * tagged line of text. The parent side forks, reads the pipe to its end, reaps the child and
 * parses the last tagged line. The printing side writes that line, so both must agree on the tag
 * and field order.
 */
#include "bench/triangle/FreshCalls.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tarvo::bench {

namespace {

constexpr const char* kTag = "fresh-call ";

}  // namespace

FreshCall RunFreshCall(const std::string& program, const std::vector<std::string>& args,
                       bool warm) {
  FreshCall call;
  std::vector<std::string> all = {program};
  all.insert(all.end(), args.begin(), args.end());
  all.push_back(warm ? "warm" : "cold");
  std::vector<char*> argv;
  // These pointers refer into the strings of `all`, which must not grow or go away before execv.
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  int out[2];
  if (pipe(out) != 0) return call;
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t child = fork();
  if (child == 0) {
    close(out[0]);
    dup2(out[1], 1);
    close(out[1]);
    execv(argv[0], argv.data());
    _exit(127);
  }
  // While the parent holds a write end, read never reports end of file. Reading comes before
  // waitpid because a child blocked on a full pipe would never exit.
  close(out[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
  close(out[0]);
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0) {
    call.label = "child failed";
    return call;
  }
  const size_t at = text.rfind(kTag);
  if (at == std::string::npos) {
    call.label = "no figures";
    return call;
  }
  const char* figures = text.c_str() + at + std::strlen(kTag);
  char* end = nullptr;
  // "12.500 340 count 7" gives 12.5 ms, 340 faults and the label "count 7".
  const double ms = std::strtod(figures, &end);
  const long faults = std::strtol(end, &end, 10);
  while (*end == ' ') ++end;
  call.label.assign(end, std::strcspn(end, "\n"));
  call.ms = ms;
  call.faults = faults;
  return call;
}

void KeepFreedBlocks() {
#if defined(__GLIBC__)
  // Every block from the heap (none mapped on its own, which would be
  // unmapped when freed), and the heap's top never given back.
  mallopt(M_MMAP_MAX, 0);
  mallopt(M_TRIM_THRESHOLD, -1);
#endif
}

void ReturnFreedMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

long PageFaults() {
  rusage usage{};
  // The counters run from process start, so a call's faults are the difference of two readings.
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt + usage.ru_majflt;
}

void PrintFreshCall(const FreshCall& call) {
  std::printf("%s%.3f %ld %s\n", kTag, call.ms, call.faults, call.label.c_str());
  std::fflush(stdout);
}

}  // namespace tarvo::bench
