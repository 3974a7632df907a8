#include "tools/hostkit/StdoutSilencer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#if defined(_WIN32)
#  include <io.h>
#  define TARVO_NULL_DEVICE "NUL"
#  define O_CLOEXEC 0  // handles are not inherited by default there
#else
#  define TARVO_NULL_DEVICE "/dev/null"
#endif

namespace tarvo::hostkit {

StdoutSilencer::StdoutSilencer(bool active) {
  if (!active) return;
  // What is buffered so far is ours and still goes out.
  std::fflush(stdout);
  int null = ::open(TARVO_NULL_DEVICE, O_WRONLY | O_CLOEXEC);
  if (null < 0) return;
  saved_ = ::dup(STDOUT_FILENO);
  if (saved_ >= 0 && ::dup2(null, STDOUT_FILENO) < 0) {
    ::close(saved_);
    saved_ = -1;
  }
  ::close(null);
}

StdoutSilencer::~StdoutSilencer() {
  if (saved_ < 0) return;
  // The driver's buffered lines go to /dev/null, not to the terminal later.
  std::fflush(stdout);
  ::dup2(saved_, STDOUT_FILENO);
  ::close(saved_);
}

}  // namespace tarvo::hostkit
