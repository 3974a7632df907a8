// Runs a fuzz target over files instead of fuzzing: every regular file in
// each folder argument (in name order) and every file argument, once. CTest
// uses it to keep the seed corpus and every input that once found a bug as
// regression tests in the ordinary builds, without libFuzzer.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

bool RunFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "%s: cannot read\n", path.string().c_str());
    return false;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  // An empty vector's data() may be null; the targets get a valid pointer.
  static const uint8_t empty = 0;
  LLVMFuzzerTestOneInput(bytes.empty() ? &empty : bytes.data(), bytes.size());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s CORPUS_FOLDER_OR_FILE...\n", argv[0]);
    return 2;
  }
  // Absolute, as a target may change the current folder.
  std::vector<std::filesystem::path> arguments;
  for (int i = 1; i < argc; ++i) arguments.push_back(std::filesystem::absolute(argv[i]));
  size_t inputs = 0;
  for (const std::filesystem::path& argument : arguments) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    if (std::filesystem::is_directory(argument, error)) {
      for (const auto& entry : std::filesystem::recursive_directory_iterator(argument)) {
        if (entry.is_regular_file()) files.push_back(entry.path());
      }
      std::sort(files.begin(), files.end());
    } else {
      files.push_back(argument);
    }
    for (const auto& file : files) {
      if (!RunFile(file)) return 1;
      ++inputs;
    }
  }
  // An empty corpus would pass without testing anything: a wrong path, surely.
  if (inputs == 0) {
    std::fprintf(stderr, "no input files found\n");
    return 1;
  }
  // Standard error: a target may have sent standard output elsewhere.
  std::fprintf(stderr, "replayed %zu inputs\n", inputs);
  return 0;
}
