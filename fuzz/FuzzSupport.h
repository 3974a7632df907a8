#pragma once
// Shared pieces of the fuzz targets: typed values taken from the input, checks
// of invariants that stop the run with a message, a scratch folder per process.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "host/LittleEndian.h"

namespace tarvo::fuzz {

/// Stops the process with the failed condition: libFuzzer keeps the input as
/// a crash, a corpus replay fails.
[[noreturn]] void CheckFailed(const char* file, int line, const char* condition,
                              const std::string& detail);

#define TARVO_FUZZ_CHECK(condition)                                                   \
  do {                                                                                \
    if (!(condition)) ::tarvo::fuzz::CheckFailed(__FILE__, __LINE__, #condition, ""); \
  } while (0)
#define TARVO_FUZZ_CHECK_MSG(condition, detail)                                             \
  do {                                                                                      \
    if (!(condition)) ::tarvo::fuzz::CheckFailed(__FILE__, __LINE__, #condition, (detail)); \
  } while (0)

/// Reads little-endian values from the front of the input; past its end every
/// value is zero, so a short input is still a complete (if dull) program.
class FuzzInput {
 public:
  FuzzInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  bool Empty() const { return offset_ >= size_; }
  size_t Remaining() const { return size_ - offset_; }

  template <class T>
  T Take() {
    uint8_t bytes[sizeof(T)] = {};
    size_t take = Remaining() < sizeof(T) ? Remaining() : sizeof(T);
    if (take > 0) std::memcpy(bytes, data_ + offset_, take);
    offset_ += take;
    return LoadLE<T>(bytes);
  }

  /// A value in [0, bound) (0 when bound is 0).
  uint32_t Below(uint32_t bound) { return bound == 0 ? 0 : Take<uint32_t>() % bound; }

  /// Up to `count` bytes.
  std::string_view Bytes(size_t count) {
    size_t take = Remaining() < count ? Remaining() : count;
    std::string_view out(reinterpret_cast<const char*>(data_) + offset_, take);
    offset_ += take;
    return out;
  }

  std::string_view Rest() { return Bytes(Remaining()); }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t offset_ = 0;
};

/// A folder of this process for the target's files (on a memory file system
/// when there is one, as the targets write files on every input).
const std::string& ScratchFolder();

/// Writes the bytes to the file, replacing it; stops the run on failure.
void WriteWholeFile(const std::string& path, std::string_view bytes);
std::vector<uint8_t> ReadWholeFile(const std::string& path);

}  // namespace tarvo::fuzz
