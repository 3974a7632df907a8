#include "hostlib/PaperStore.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>

#include "hostlib/AtomicFile.h"
#include "hostlib/DefaultPapers.h"
#include "hostlib/HostFolder.h"
#include "hostlib/PaperText.h"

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

// The last list counted or written per path; see FillPapers.
std::mutex snapshotMutex;
std::map<std::string, std::vector<PaperSize>> snapshots;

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
  WriteFileAtomically(nativePath, FormatPaperText(papers.data(), papers.size()),
                      FileExisting::kKeep);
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
  std::vector<PaperSize> papers = ReadPapers(path);
  int count = static_cast<int>(papers.size());
  std::lock_guard lock(snapshotMutex);
  snapshots[path] = std::move(papers);
  return count;
}

int FillPapers(const char* hostPath, PaperSize* output) {
  std::string path = NativePath(hostPath);
  std::lock_guard lock(snapshotMutex);
  auto found = snapshots.find(path);
  std::vector<PaperSize> fresh;
  if (found == snapshots.end()) fresh = ReadPapers(path);
  const std::vector<PaperSize>& papers = found != snapshots.end() ? found->second : fresh;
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
  bool written = EnsureFolder(ParentFolder(path)) &&
                 WriteFileAtomically(path, FormatPaperText(list.data(), list.size()));
  std::lock_guard lock(snapshotMutex);
  if (written) {
    snapshots[path] = std::move(list);
  } else {
    snapshots.erase(path);
  }
  return written;
}

}  // namespace tarvo::hostlib
