#include "hostlib/PaperStore.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>

#include "host/HostLibrary.h"
#include "hostlib/AtomicFile.h"
#include "hostlib/DefaultPapers.h"
#include "hostlib/HostFolder.h"
#include "hostlib/PaperLock.h"
#include "hostlib/PaperText.h"
#include "platform/Files.h"

namespace tarvo::hostlib {
namespace {

enum class ReadOutcome { kRead, kMissing, kUnreadable };

ReadOutcome ReadPaperFile(const std::string& path, std::vector<PaperSize>& papers) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return errno == ENOENT ? ReadOutcome::kMissing : ReadOutcome::kUnreadable;
  PaperTextReader reader;
  char buffer[1 << 16];
  size_t size;
  while ((size = std::fread(buffer, 1, sizeof buffer, file)) > 0) reader.Feed(buffer, size);
  bool failed = std::ferror(file) != 0;
  std::fclose(file);
  papers = reader.Finish();
  // Half a list would look like a list the user shortened.
  if (failed) {
    papers.clear();
    return ReadOutcome::kUnreadable;
  }
  return ReadOutcome::kRead;
}

// The last list counted or written per path, and the version of the file it
// came from; see FillPapers and WritePapers.
struct Snapshot {
  std::vector<PaperSize> papers;
  platform::FileStamp stamp;
};
// Recursive: a fill without a count reads, and a read may seed.
std::recursive_mutex snapshotMutex;
std::map<std::string, Snapshot> snapshots;

// A record as the file keeps it: the name cut to 63 bytes, the rest zero.
PaperSize Normalised(const PaperSize& paper) {
  PaperSize out = paper;
  size_t length = strnlen(out.name, sizeof out.name - 1);
  std::memset(out.name + length, 0, sizeof out.name - length);
  return out;
}

}  // namespace

std::string DefaultPaperFile(const std::string& hostFolder) {
  return NativePath(hostFolder + "\\paper\\TarvoPaper.per");
}

void SeedPaperFile(const std::string& nativePath) {
  std::error_code error;
  // Only a file that is surely absent is seeded; an unreadable one stays as it is.
  if (std::filesystem::exists(nativePath, error) || error) return;
  std::vector<PaperSize> papers = DefaultPapers();
  if (!EnsureFolder(ParentFolder(nativePath))) return;
  // Never over a list that appeared meanwhile (another process seeding or writing).
  if (!WriteFileAtomically(nativePath, FormatPaperText(papers.data(), papers.size()),
                           FileExisting::kKeep))
    return;
  // What this process wrote it knows: an older read of a list that was there
  // before (and is gone) no longer counts.
  std::lock_guard guard(snapshotMutex);
  snapshots[nativePath] = {std::move(papers), platform::StampOf(nativePath)};
}

std::vector<PaperSize> ReadPapers(const std::string& nativePath) {
  std::vector<PaperSize> papers;
  ReadOutcome outcome = ReadPaperFile(nativePath, papers);
  if (outcome != ReadOutcome::kMissing) return papers;
  SeedPaperFile(nativePath);
  outcome = ReadPaperFile(nativePath, papers);
  // A folder that cannot be written still offers the defaults.
  if (outcome == ReadOutcome::kMissing) papers = DefaultPapers();
  return papers;
}

int CountPapers(const char* hostPath) {
  std::string path = NativePath(hostPath);
  EnsureFolder(ParentFolder(path));
  // No writer between the stamp and the read; a folder where the lock
  // cannot be made is still read.
  PaperLock lock(path);
  platform::FileStamp stamp = platform::StampOf(path);
  std::vector<PaperSize> papers = ReadPapers(path);
  if (!stamp.exists) stamp = platform::StampOf(path);  // seeded just now
  int count = static_cast<int>(papers.size());
  std::lock_guard guard(snapshotMutex);
  snapshots[path] = {std::move(papers), stamp};
  return count;
}

int FillPapers(const char* hostPath, PaperSize* output) {
  std::string path = NativePath(hostPath);
  std::lock_guard lock(snapshotMutex);
  auto found = snapshots.find(path);
  std::vector<PaperSize> fresh;
  if (found == snapshots.end()) fresh = ReadPapers(path);
  const std::vector<PaperSize>& papers = found != snapshots.end() ? found->second.papers : fresh;
  if (!papers.empty()) std::memcpy(output, papers.data(), papers.size() * sizeof(PaperSize));
  return static_cast<int>(papers.size());
}

bool WritePapers(const char* hostPath, const PaperSize* papers, int count) {
  if (count < 0 || static_cast<size_t>(count) > kMaxPapers) return false;
  if (count > 0 && papers == nullptr) return false;
  std::vector<PaperSize> list;
  list.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) list.push_back(Normalised(papers[i]));

  std::string path = NativePath(hostPath);
  if (!EnsureFolder(ParentFolder(path))) {
    platform::SetLastError(platform::kErrorNotFound);
    return false;
  }
  PaperLock lock(path);
  if (!lock.Held()) {
    platform::SetLastError(lock.Error());
    return false;
  }
  std::lock_guard guard(snapshotMutex);
  // A list read before another writer changed the file would drop that
  // writer's papers: refused, until the list is read again.
  auto found = snapshots.find(path);
  if (found != snapshots.end() && !(found->second.stamp == platform::StampOf(path))) {
    platform::SetLastError(kPaperListChangedError);
    return false;
  }
  platform::SystemError error = 0;
  if (!WriteFileAtomically(path, FormatPaperText(list.data(), list.size()),
                           FileExisting::kReplace, &error)) {
    // The file is as it was, and so is what this process read of it.
    platform::SetLastError(error);
    return false;
  }
  snapshots[path] = {std::move(list), platform::StampOf(path)};
  return true;
}

}  // namespace tarvo::hostlib
