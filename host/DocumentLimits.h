#pragma once
// How much one document may hold: a limit on its entities and on the memory
// they take, so that no input (a fill whose edges cross millions of times, a
// path of a million segments) runs the host out of memory or time. Real
// drawings stay far below the defaults. The driver reads the limits from the
// environment at each start-document; the host reads the same variables to
// name them when a drawing call answers 0.
#include <cerrno>
#include <cstdint>
#include <cstdlib>

namespace tarvo {

inline constexpr char kMaxEntitiesVariable[] = "TARVO_MAX_ENTITIES";
inline constexpr char kMaxEntityMegabytesVariable[] = "TARVO_MAX_ENTITY_MB";
inline constexpr uint64_t kDefaultMaxEntities = 20000000;
inline constexpr uint64_t kDefaultMaxEntityMegabytes = 2048;

/// The last error of a drawing call whose records would pass a limit (an
/// application's own codes: Windows keeps bit 29 of error codes for them).
inline constexpr uint32_t kEntityLimitError = 0x20000001;
inline constexpr uint32_t kEntityMemoryLimitError = 0x20000002;

struct DocumentLimits {
  uint64_t entities = kDefaultMaxEntities;
  uint64_t bytes = kDefaultMaxEntityMegabytes * 1024 * 1024;
};

/// A positive whole number from the variable, else the fallback.
inline uint64_t LimitFromEnvironment(const char* variable, uint64_t fallback) {
  const char* text = std::getenv(variable);
  if (text == nullptr || *text < '0' || *text > '9') return fallback;
  char* end = nullptr;
  errno = 0;
  unsigned long long value = std::strtoull(text, &end, 10);
  if (errno != 0 || *end != '\0' || value == 0) return fallback;
  return value;
}

inline DocumentLimits DocumentLimitsFromEnvironment() {
  DocumentLimits limits;
  limits.entities = LimitFromEnvironment(kMaxEntitiesVariable, kDefaultMaxEntities);
  const uint64_t megabytes =
      LimitFromEnvironment(kMaxEntityMegabytesVariable, kDefaultMaxEntityMegabytes);
  // Beyond 2^44 MiB the bytes would not fit: no limit then, as good as any.
  limits.bytes = megabytes < (uint64_t{1} << 44) ? megabytes * 1024 * 1024 : UINT64_MAX;
  return limits;
}

}  // namespace tarvo
