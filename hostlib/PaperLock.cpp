#include "hostlib/PaperLock.h"

#include <map>
#include <mutex>

namespace tarvo::hostlib {
namespace {

struct Held {
  platform::FileHandle file;
  int depth = 0;
};

// One lock per paper file and process; the recursive mutex keeps the other
// threads of the process out while one holds it.
std::recursive_mutex& Mutex() {
  static auto* mutex = new std::recursive_mutex;
  return *mutex;
}

std::map<std::string, Held>& Locks() {
  static auto* locks = new std::map<std::string, Held>;
  return *locks;
}

// Whatever throws (no memory for the map or the lock file's name) leaves the
// mutex free: a mutex left locked would stop every later call, and hang a
// forked child for good.
platform::SystemError Enter(const std::string& path) {
  std::unique_lock guard(Mutex());
  auto found = Locks().find(path);
  if (found == Locks().end()) {
    Held held;
    platform::SystemError error = platform::LockFile(path + ".lock", held.file);
    if (error != 0) return error;
    try {
      found = Locks().emplace(path, held).first;
    } catch (...) {
      platform::UnlockFile(held.file);
      throw;
    }
  }
  ++found->second.depth;
  guard.release();  // held until Leave
  return 0;
}

void Leave(const std::string& path) {
  auto found = Locks().find(path);
  if (found != Locks().end() && --found->second.depth == 0) {
    platform::UnlockFile(found->second.file);
    Locks().erase(found);
  }
  Mutex().unlock();
}

}  // namespace

PaperLock::PaperLock(const std::string& nativePath) : path_(nativePath) {
  error_ = Enter(path_);
}

PaperLock::~PaperLock() {
  if (error_ == 0) Leave(path_);
}

bool AcquirePaperLock(const std::string& nativePath) { return Enter(nativePath) == 0; }

void ReleasePaperLock(const std::string& nativePath) {
  std::lock_guard guard(Mutex());  // recursive: the holder gets in at once
  if (Locks().count(nativePath) == 0) return;  // not held: nothing to release
  Leave(nativePath);                          // undoes the acquire
}

}  // namespace tarvo::hostlib
