// The exported functions of HDIDriver. Nothing leaves them as an exception.
#include "host/HostLibrary.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string>

#include "hostlib/FaultSeams.h"
#include "hostlib/HostFolder.h"
#include "hostlib/PaperListLock.h"
#include "hostlib/PaperLock.h"
#include "hostlib/PaperStore.h"

extern "C" {

HDI_API int HT_DefaultDeviceCapabilities(uint16_t capability, void* output,
                                         const tarvo::DevModeA* /*devMode*/,
                                         const char* paperFilePath) {
  if (capability != tarvo::kCapabilityPapers || paperFilePath == nullptr) return 0;
  try {
    if (output == nullptr) return tarvo::hostlib::CountPapers(paperFilePath);
    return tarvo::hostlib::FillPapers(paperFilePath, static_cast<tarvo::PaperSize*>(output));
  } catch (...) {
    return 0;
  }
}

HDI_API int HT_WritePaperFile(const char* paperFilePath, const tarvo::PaperSize* papers,
                              int count) {
  if (paperFilePath == nullptr) return 0;
  try {
    return tarvo::hostlib::WritePapers(paperFilePath, papers, count) ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

HDI_API int TarvoLockPaperFile(const char* paperFilePath) {
  if (paperFilePath == nullptr) return 0;
  try {
    std::string path = tarvo::hostlib::NativePath(paperFilePath);
    tarvo::hostlib::EnsureFolder(tarvo::hostlib::ParentFolder(path));
    return tarvo::hostlib::AcquirePaperLock(path) ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

HDI_API void TarvoUnlockPaperFile(const char* paperFilePath) {
  if (paperFilePath == nullptr) return;
  try {
    tarvo::hostlib::ReleasePaperLock(tarvo::hostlib::NativePath(paperFilePath));
  } catch (...) {
  }
}

HDI_API void* HT_Malloc(size_t bytes) {
  if (tarvo::hostlib::HeapFaults().Trip(bytes)) return nullptr;  // a test's refusal
  // A zero-byte request still gets a block of its own that HT_Free accepts.
  void* block = std::malloc(bytes != 0 ? bytes : 1);
  if (block == nullptr) {
    // The callers do not test for null; stopping here beats a wild write later.
    std::fprintf(stderr, "HDIDriver: out of memory (HT_Malloc of %zu bytes)\n", bytes);
    std::abort();
  }
  return block;
}

HDI_API void HT_Free(void* block) { std::free(block); }

HDI_API const char* VemuGetAppFullPath() {
  static std::mutex mutex;
  // Every folder ever answered stays alive, so an earlier pointer stays valid
  // when the environment changes between calls.
  static std::set<std::string>* answered = new std::set<std::string>;
  try {
    std::string folder = tarvo::hostlib::ResolveHostFolder();
    tarvo::hostlib::EnsureFolder(folder);
    std::string paperFile = tarvo::hostlib::DefaultPaperFile(folder);
    tarvo::hostlib::SeedPaperFile(paperFile);
    std::lock_guard lock(mutex);
    return answered->insert(std::move(folder)).first->c_str();
  } catch (...) {
    return ".";  // the current folder rather than the root of the disk
  }
}

}  // extern "C"
