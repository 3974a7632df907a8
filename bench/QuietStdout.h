#pragma once
// Standard output to /dev/null for a scope: the triangulator's progress lines
// would drown a benchmark's own output.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace tarvo::bench {

class QuietStdout {
 public:
  QuietStdout() {
    std::fflush(stdout);
    saved_ = dup(1);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    close(null);
  }
  ~QuietStdout() {
    std::fflush(stdout);
    dup2(saved_, 1);
    close(saved_);
  }
  QuietStdout(const QuietStdout&) = delete;
  QuietStdout& operator=(const QuietStdout&) = delete;

 private:
  int saved_;
};

}  // namespace tarvo::bench
