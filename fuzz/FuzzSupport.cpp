/*
 * Ends the process on a broken check, and gives the targets one temporary folder plus whole-file
 * reads and writes whose failures end the same way.
 */
#include "fuzz/FuzzSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace tarvo::fuzz {

void CheckFailed(const char* file, int line, const char* condition, const std::string& detail) {
  std::fprintf(stderr, "%s:%d: invariant failed: %s%s%s\n", file, line, condition,
               detail.empty() ? "" : ": ", detail.c_str());
  std::fflush(stderr);
  std::abort();
}

const std::string& ScratchFolder() {
  static const std::string folder = [] {
    std::error_code error;
    std::filesystem::path base = "/dev/shm";
    // The error-code overload returns false for a missing path instead of throwing.
    if (!std::filesystem::is_directory(base, error)) base = std::filesystem::temp_directory_path();
    std::string pattern = (base / "tarvo-fuzz-XXXXXX").string();
    // mkdtemp replaces the X's in place, so from here pattern holds the real path.
    if (mkdtemp(pattern.data()) == nullptr) CheckFailed(__FILE__, __LINE__, "mkdtemp", pattern);
    // Gone again when the process ends normally; libFuzzer's crash exits leave it for a look.
    static const std::string keep = pattern;
    // atexit takes a plain function pointer, which rules out captures, hence the static;
    // registering after keep is built makes the handler run before keep is destroyed.
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(keep, ignored);
    });
    return pattern;
  }();
  return folder;
}

void WriteWholeFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes buffered bytes, so the test below also catches a late write error.
  out.close();
  if (!out) CheckFailed(__FILE__, __LINE__, "file written", path);
}

std::vector<uint8_t> ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) CheckFailed(__FILE__, __LINE__, "file opened", path);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace tarvo::fuzz
