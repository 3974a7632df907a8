#pragma once
// The paper list's lock across processes: an advisory lock on a file beside
// the list ("TarvoPaper.per.lock"), so that one read-change-write runs at a
// time. Within the process it nests: a host that holds it across its read and
// its write (TarvoLockPaperFile) still lets the library's own calls through.
#include <string>

#include "platform/Files.h"

namespace tarvo::hostlib {

class PaperLock {
 public:
  /// Waits for the lock of the paper file at `nativePath`.
  explicit PaperLock(const std::string& nativePath);
  ~PaperLock();
  PaperLock(const PaperLock&) = delete;
  PaperLock& operator=(const PaperLock&) = delete;

  /// False when the lock file could not be made (a read-only folder): the
  /// caller goes on unlocked for a read, and fails a write.
  bool Held() const { return error_ == 0; }
  platform::SystemError Error() const { return error_; }

 private:
  std::string path_;
  platform::SystemError error_ = 0;
};

/// Takes the lock for the caller until ReleasePaperLock; false when it
/// cannot be taken.
bool AcquirePaperLock(const std::string& nativePath);
void ReleasePaperLock(const std::string& nativePath);

}  // namespace tarvo::hostlib
